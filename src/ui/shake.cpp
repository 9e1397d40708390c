// The shake of a widget.
#include "ui/shake.h"

#include <cmath>

namespace tw {

// Slides a widget sideways along a fading sine wave. play() records the resting x and resets the
// age; update() then adds offsetAt(age) to that x until kDuration, where an offset of 0 puts the
// widget back exactly.
float Shake::offsetAt(float t) {
  if (t <= 0 || t >= kDuration) return 0;
  constexpr float kPi = 3.14159265f;
  const float left = 1 - t / kDuration;
  return kAmplitude * left * std::sin(t / kDuration * 6 * kPi);
}

void Shake::play() {
  auto* rect = gameObject().getComponent<UIRect>();
  if (!rect) return;
  // A replay during a shake finds offset.x already displaced, so the earlier resting x is kept.
  if (!playing_) restX_ = rect->offset.x;
  playing_ = true;
  age_ = 0;
}

void Shake::update() {
  if (!playing_) return;
  auto* rect = gameObject().getComponent<UIRect>();
  if (!rect) return;
  age_ += engine().deltaTime;
  rect->offset.x = restX_ + offsetAt(age_);
  if (age_ >= kDuration) playing_ = false;
  else engine().requestFrame();
}

void shake(GameObject& o) {
  auto* s = o.getComponent<Shake>();
  if (!s) s = &o.addComponent<Shake>();
  s->play();
}

}  // namespace tw
