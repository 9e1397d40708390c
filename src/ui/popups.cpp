// Small per-object behaviours.
#include "ui/popups.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace tw {

// Covers behaviours that change their own object or report on input: a delayed removal, a one-off
// write of texture coordinates, and two per-frame updates. The swipe update carries its start
// point in a field from the touch's first frame to its last.
void destroySelf::start() { startCoroutine(destroyLater()); }

Task destroySelf::destroyLater() {
  co_await waitSeconds(0.5);
  engine().destroy(&gameObject());
}

void UVMapping::start() {
  auto* mesh = gameObject().getComponent<MeshFilter>();
  if (!mesh) return;
  static const Vec2 table[24] = {{0, 0},           {0.333f, 0},      {0, 0.333f},      {0.333f, 0.333f},
                                 {0.334f, 0.333f}, {0.666f, 0.333f}, {1, 0},           {0.667f, 0},
                                 {0.334f, 0},      {0.666f, 0},      {1, 0.333f},      {0.667f, 0.333f},
                                 {0, 0.334f},      {0, 0.666f},      {0.333f, 0.666f}, {0.333f, 0.334f},
                                 {0.334f, 0.334f}, {0.334f, 0.666f}, {0.666f, 0.666f}, {0.666f, 0.334f},
                                 {0.667f, 0.334f}, {0.667f, 0.666f}, {1, 0.666f},      {1, 0.334f}};
  std::vector<Vec2> uv(mesh->vertices.size(), Vec2{0, 0});
  // Vertices past the 24th keep (0, 0), and a mesh with fewer takes just the first entries of the
  // table.
  for (std::size_t i = 0; i < uv.size() && i < 24; ++i) uv[i] = table[i];
  mesh->uv = std::move(uv);
}

void swipDetect::update() {
  const Input& in = engine().input;
  if (in.touchCount() == 0) return;
  const Touch& t = in.touches[0];
  // Measured with y from the bottom of the screen, so a finger moving up the screen swipes "Up".
  Vec2 p{t.position.x, engine().screenHeight - t.position.y};
  if (t.phase == TouchPhase::Began) startPos = p;
  if (t.phase != TouchPhase::Ended) return;
  float dy = p.y - startPos.y, dx = p.x - startPos.x;
  // Each axis is judged alone, so a slanted swipe can write both texts: with limits of 50, a move
  // of 80 right and 70 down gives "Right" and "Down".
  if (std::fabs(dy) > minSwipeDistY && Log1) Log1->text = dy > 0 ? "Up" : "Down";
  if (std::fabs(dx) > minSwipeDistX && Log2) Log2->text = dx > 0 ? "Right" : "Left";
}

void FlyToMeter::update() {
  if (!meter) return;
  // At 60 frames a second this covers 2.5% of the remaining distance per frame; the cap at 1 stops
  // a frame longer than 2/3 s from overshooting.
  float t = std::min(1.0f, static_cast<float>(engine().deltaTime) * 1.5f);
  GameObject& o = gameObject();
  Vec3 left = meter->position - o.position;
  if (left.length() > 1e-4f) engine().requestFrame();
  o.position = o.position + left * t;
}

UIToggle* toggleGroup::GetActive(const UIToggleGroup* aGroup) {
  if (!aGroup) return nullptr;
  for (UIToggle* t : aGroup->toggles)
    if (t && t->isOn) return t;
  return nullptr;
}

}  // namespace tw
