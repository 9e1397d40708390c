// A short sideways shake of a widget: the answer to a tap that cannot do what it asks (a locked level, say).
#pragma once
#include "platform/engine.h"

namespace tw {

class Shake : public Component {
 public:
  static constexpr float kDuration = 0.35f;  // seconds
  static constexpr float kAmplitude = 14;    // canvas units

  // Starts the shake again from its beginning; a shake in progress keeps its resting place.
  void play();
  void update() override;
  // Sideways offset at `t` seconds into the shake: three swings that die away, 0 at the start and from the end on.
  static float offsetAt(float t);
  bool playing() const { return playing_; }

 private:
  bool playing_ = false;
  float age_ = 0;
  float restX_ = 0;
};

// Shakes the widget `o`, adding the shake to it on first use.
void shake(GameObject& o);

}  // namespace tw
