// Scene registry.
#include "scenes/scenes.h"

#include "ads/ad_control.h"
#include "game/game_control.h"
#include "platform/engine.h"
#include "settings/settings.h"
#include "ui/widgets.h"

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

void buildSaveFailedNotice(Engine& engine) {
  GameObject& canvas = ui::canvas(engine, "SaveFailedCanvas", 50);
  auto& notice = canvas.addComponent<SaveFailedNotice>();
  // A strip below the top bar that takes no touch.
  GameObject& strip = ui::node(engine, "SaveFailedMessage", &canvas, {{0.5f, 0}, {0, 275}, {960, 110}, {0.5f, 0}});
  auto& back = strip.addComponent<UIImage>();
  back.color = {0.78f, 0.16f, 0.22f, 0.94f};
  back.cornerRadius = 40;
  auto& text = ui::text(engine, "SaveFailedText", &strip, {{0.5f, 0.5f}, {0, 0}, {900, 110}}, "", 50, {1, 1, 1, 1});
  strip.setActive(false);
  notice.message = &strip;
  notice.text = &text;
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
