// A background picture that covers whatever the main camera shows, for any window shape, resized as it changes.
#pragma once
#include <string>

#include "platform/engine.h"

namespace tw {

// Sizes and places the SpriteRenderer on its object each frame so that it covers the camera's view at the
// object's depth, its bottom edge on the view's bottom edge (where the hills and the road are drawn).
// On screens wider than tall it shows `wideSprite` when there is one.
class Backdrop : public Component {
 public:
  std::string tallSprite;  // the phone-shaped picture, `tallAspect` wide per unit of height
  std::string wideSprite;  // the landscape picture, `wideAspect` wide per unit of height; empty for none
  float tallAspect = 0.5f, wideAspect = 2.0f;
  float bleed = 0.02f;  // extra fraction on each side, so no edge of the picture shows
  // Fitted from the start: the scene's first frame is drawn before any start(), and the picture would first be
  // rasterised at the size the scene gave it.
  void awake() override { fit(); }
  void start() override { fit(); }
  void update() override { fit(); }
  void fit();
};

// The world rectangle the main camera shows at depth z: lower left corner and size.
struct ViewRect {
  Vec2 lowerLeft, size;
};
ViewRect visibleWorldRect(const Engine& engine, float z);

}  // namespace tw
