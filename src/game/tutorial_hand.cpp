// The animated tutorial hand.
#include "game/tutorial_hand.h"

#include <algorithm>
#include <cmath>

namespace tw {

std::vector<int> tutorialCells(const std::vector<int>& solution, int count) {
  return {solution.begin(), solution.begin() + std::min<std::size_t>(solution.size(), std::max(0, count))};
}

double TutorialHand::cycleSeconds() const {
  double legs = route.size() > 1 ? static_cast<double>(route.size() - 1) : 0;
  return 2 * restSeconds + legs / std::max(0.1f, speed);
}

Vec3 TutorialHand::tipAt(double t) const {
  if (route.empty()) return {};
  double moving = std::clamp(std::fmod(std::max(0.0, t), cycleSeconds()) - restSeconds, 0.0,
                             static_cast<double>(route.size() - 1) / std::max(0.1f, speed));
  double along = moving * speed;
  auto leg = std::min(static_cast<std::size_t>(along), route.size() - 1);
  if (leg + 1 >= route.size()) return route.back();
  float f = static_cast<float>(along - static_cast<double>(leg));
  return route[leg] + (route[leg + 1] - route[leg]) * f;
}

void TutorialHand::start() {
  bus_ = engine().findWithTag("start");
  gameObject().position = tipAt(0) + tipOffset;
}

void TutorialHand::update() {
  const Input& in = engine().input;
  bool fingerDown = in.mouseDown[0] || std::any_of(in.touches.begin(), in.touches.end(),
                                                   [](const Touch& t) { return t.phase == TouchPhase::Began; });
  bool busGone = bus_.id() && !bus_.get();
  if (fingerDown || busGone) {
    engine().destroy(&gameObject());
    return;
  }
  // It moves or rests on a clock of its own until it is gone: every frame is wanted.
  engine().requestFrame();
  clock_ += engine().deltaTime;
  gameObject().position = tipAt(clock_) + tipOffset;
  // The hand presses down while it drags: a little smaller between the rests.
  double phase = std::fmod(clock_, cycleSeconds());
  bool dragging = phase > restSeconds && phase < cycleSeconds() - restSeconds;
  float s = dragging ? 0.92f : 1.0f;
  gameObject().scale = {s, s, 1};
}

}  // namespace tw
