// Small per-object behaviours: popup panels, timed self-destruction, cube texture layout, swipe
// detection, gliding towards a target, a marker component and a toggle-group query.
#pragma once
#include "platform/components.h"
#include "platform/engine.h"

namespace tw {

// A panel shown and hidden through its object's active state.
class SettingsPopup : public Component {
 public:
  void Open() { gameObject().setActive(true); }
  void Close() { gameObject().setActive(false); }
  void checkEnable() { gameObject().setActive(!gameObject().activeSelf()); }
};

// Marks an object; does nothing.
class SettingWindow : public Component {};

// Destroys its object 0.5 seconds after it starts.
class destroySelf : public Component {
 public:
  void start() override;

 private:
  Task destroyLater();
};

// Lays a 3 x 2 texture grid onto the 24 vertices of a cube mesh.
class UVMapping : public Component {
 public:
  void start() override;
};

// Writes the direction of a finished swipe into two texts.
class swipDetect : public Component {
 public:
  float minSwipeDistY = 50, minSwipeDistX = 50;  // screen pixels
  Vec2 startPos;                                 // screen pixels, y measured from the bottom
  Ref<UIText> Log1;                              // vertical: "Up" or "Down"
  Ref<UIText> Log2;                              // horizontal: "Right" or "Left"
  void update() override;
};

// Glides towards `meter`, slowing down as it comes closer.
class FlyToMeter : public Component {
 public:
  Ref<GameObject> meter;
  void update() override;
};

class toggleGroup {
 public:
  // The first toggle of the group that is on, or nullptr.
  static UIToggle* GetActive(const UIToggleGroup* aGroup);
};

}  // namespace tw
