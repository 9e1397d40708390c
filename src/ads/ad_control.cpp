// The advertising controller.
#include "ads/ad_control.h"

#include "game/game_control.h"
#include "platform/engine.h"

namespace tw {

ControlSlot<AdControl> AdControl::control;

void AdControl::awake() {
  if (control) {
    engine().destroy(&gameObject());
    return;
  }
  control.set(*this);
  engine().dontDestroyOnLoad(gameObject());
}

void AdControl::start() {}
void AdControl::update() {}
void AdControl::ShowBannerAD() {}
void AdControl::RemoveBannerAD() {}
void AdControl::loadVantorAd() {}
void AdControl::showVantorAd() {}
bool AdControl::rewardedVideoReady() const { return false; }
void AdControl::showRewardedVideo() {}

GameObject& createAdControlObject(Engine& engine) {
  GameObject& o = engine.createObject("AdControl");
  o.addComponent<AdControl>();
  return o;
}

}  // namespace tw
