// The component on each level button: reads its level number from the button's name and, unless the level is
// locked, selects it and loads the play scene in the background while the loading bar grows.
#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine.h"

namespace tw {

class setLevelNumber : public Component {
 public:
  std::shared_ptr<AsyncLoad> async;  // the running load of the play scene; none until a level starts
  Ref<GameObject> StatusBar;         // the loading bar, shown when a level starts
  Ref<GameObject> StatusPrecess;     // the bar's fill, whose width follows the load

  void startLevel();
  void update() override;


 private:
  Task LoadALevel();
};

// The level number in a button name "Level (N)": the digits from index 7 up to the first ")";
// nothing when the name has no such number.
std::optional<int> levelNumberFromName(std::string_view name);

}  // namespace tw
