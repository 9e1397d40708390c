// Scene registry.
#include "scenes/scenes.h"

#include "ads/ad_control.h"
#include "platform/engine.h"
#include "settings/settings.h"

namespace tw {

void registerGameScenes(Engine& engine) {
  engine.registerScene("Start", buildStartScene);
  engine.registerScene("Game3D", buildGame3DScene);
}

GameObject& createMainCamera(Engine& engine, Color background) {
  GameObject& o = engine.createObject("Main Camera");
  // Ten units back from the plane z = 0, where the scenes place their sprites. With an
  // orthographic view this distance does not change how large they appear, so size is governed by
  // the view alone.
  o.position = {0, 0, -10};
  auto& cam = o.addComponent<Camera>();
  cam.orthographic = true;
  cam.background = background;
  return o;
}

void createPersistentObjects(Engine& engine) {
  createSettingsObject(engine);
  createAdControlObject(engine);
}

}  // namespace tw
