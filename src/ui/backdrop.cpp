// Background pictures that follow the window's shape.
#include "ui/backdrop.h"

#include <algorithm>
#include <cmath>

namespace tw {

ViewRect visibleWorldRect(const Engine& e, float z) {
  Camera* cam = e.mainCamera();
  float aspect = static_cast<float>(e.screenWidth) / std::max(1, e.screenHeight);
  // Without a camera, a view 10 units high centred on the origin is assumed.
  if (!cam) return {{-5 * aspect, -5}, {10 * aspect, 10}};
  Vec3 eye = cam->gameObject().position;
  float halfH = cam->orthographicSize;
  if (!cam->orthographic) {
    // The lower bound keeps the view's size positive when the plane lies at or behind the camera.
    float d = std::max(0.01f, z - eye.z);
    // Dividing by 360 halves the angle and turns degrees into radians: 60 degrees at distance 10
    // gives a half height of about 5.77.
    halfH = d * std::tan(cam->fieldOfView * 3.14159265f / 360.0f);
  }
  float halfW = halfH * aspect;
  return {{eye.x - halfW, eye.y - halfH}, {2 * halfW, 2 * halfH}};
}

void Backdrop::fit() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  if (!sr) return;
  ViewRect view = visibleWorldRect(engine(), gameObject().position.z);
  bool wide = !wideSprite.empty() && engine().screenWidth > engine().screenHeight;
  float aspect = wide ? wideAspect : tallAspect;
  sr->sprite = wide ? wideSprite : tallSprite;
  // A 10 x 10 view grows to 10.4 x 10.4 with a bleed of 0.02; a picture of aspect 0.5 then becomes
  // 10.4 wide and 20.8 high.
  float w = view.size.x * (1 + 2 * bleed), h = view.size.y * (1 + 2 * bleed);
  // Cover: the picture's shape is kept, so one side may reach past the view.
  if (w / h > aspect) h = w / aspect;
  else w = h * aspect;
  sr->size = {w, h};
  Vec3& p = gameObject().position;
  p.x = view.lowerLeft.x + view.size.x / 2;
  // The bottom edge sits one bleed below the view, so extra height goes past the top.
  p.y = view.lowerLeft.y - view.size.y * bleed + h / 2;
}

}  // namespace tw
