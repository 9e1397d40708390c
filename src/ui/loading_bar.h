// The loading bar shared by the level grid and the play screen: a fill that grows with a background load.
#pragma once
#include <memory>

#include "platform/engine.h"

namespace tw {

inline constexpr float kLoadingBarWidth = 845;  // canvas units of a full bar

// Sets the fill's width to the load's progress times the full bar; nothing without a load or a fill.
inline void showLoadProgress(GameObject* fill, const AsyncLoad* load) {
  if (!fill || !load) return;
  if (auto* r = fill->getComponent<UIRect>()) r->size.x = load->progress * kLoadingBarWidth;
}

// A timed sequence that waits until the load has finished; the engine then switches scenes.
// The awaitable is named before the co_await: GCC 12 destroys a temporary with a destructor written inside a
// co_await expression twice, which here frees the load the engine still uses.
inline Task waitForLoad(std::shared_ptr<AsyncLoad> load) {
  WaitUntil loaded{[load] { return load->isDone; }};
  co_await loaded;
}

}  // namespace tw
