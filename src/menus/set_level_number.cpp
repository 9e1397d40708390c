// Level buttons: the level number from the name, the lock check and the background load with its bar.
#include "menus/set_level_number.h"

#include "ui/loading_bar.h"
#include "ui/shake.h"

#include <charconv>

#include "settings/settings.h"

namespace tw {

std::optional<int> levelNumberFromName(std::string_view name) {
  constexpr std::size_t kDigitsAt = 7;  // just after "Level ("
  auto close = name.find(')', kDigitsAt);
  if (name.size() <= kDigitsAt || close == std::string_view::npos) return std::nullopt;
  int n = 0;
  const char* first = name.data() + kDigitsAt;
  const char* last = name.data() + close;
  auto r = std::from_chars(first, last, n);
  if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
  return n;
}

void setLevelNumber::startLevel() {
  Settings* s = Settings::control.get();
  auto n = levelNumberFromName(gameObject().name);
  // Once a level is loading, further taps wait for the play screen.
  if (!s || !n || engine().sceneChangePending()) return;
  const std::vector<int32_t>* progress = s->progressOf(s->SelectedPack);
  if (!progress || *n < 1 || *n > static_cast<int>(progress->size())) return;
  // A locked level cannot start: its button shakes, so the tap is seen to have been taken.
  if ((*progress)[*n - 1] == -1) return shake(gameObject());
  s->SelectedLevel = *n;
  if (StatusBar) StatusBar->setActive(true);
  startCoroutine(LoadALevel());
}

Task setLevelNumber::LoadALevel() {
  async = engine().loadSceneAsync("Game3D");
  auto load = async;
  WaitUntil loaded{[load] { return load->isDone; }};  // named: see waitForLoad
  co_await loaded;
}

void setLevelNumber::update() { showLoadProgress(StatusPrecess, async.get()); }

}  // namespace tw
