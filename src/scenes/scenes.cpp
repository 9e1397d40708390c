// Scene registry.
#include "scenes/scenes.h"

#include "ads/ad_control.h"
#include "game/game_control.h"
#include "platform/engine.h"
#include "settings/settings.h"

namespace tw {

void registerGameScenes(Engine& engine) {
  engine.registerScene("Start", buildStartScene);
  engine.registerScene("Game3D", buildGame3DScene);
}

GameObject& createMainCamera(Engine& engine, Color background) {
  GameObject& o = engine.createObject("Main Camera");
  o.position = {0, 0, -10};
  auto& cam = o.addComponent<Camera>();
  cam.orthographic = true;
  cam.background = background;
  return o;
}

void createPersistentObjects(Engine& engine) {
  createSettingsObject(engine);
  GameObject& ads = createAdControlObject(engine);
  // A watched video's hint is credited and saved whichever screen is open; a play screen also shows it.
  ads.component<AdControl>().onVideoReward = [] {
    if (GameControl* gc = GameControl::control.get()) {
      gc->AddDiamond();
      gc->ShowEarnedDiamondMessage();
    } else if (Settings* s = Settings::control.get()) {
      s->addHints(1);
      s->Save();
    }
  };
}

}  // namespace tw
