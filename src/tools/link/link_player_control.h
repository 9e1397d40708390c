// The link level player "CreateLevels": plays the stored link levels one at a time.
#pragma once
#include <string>
#include <vector>

#include "tools/link/link_screen_control.h"

namespace tw {

class CreateLevels : public LinkScreen {
 public:
  static ControlSlot<CreateLevels> control;

  Ref<UIText> Titletext;
  Ref<UIText> Dimensiontext;
  // Shown instead of a board when the level cannot be read.
  Ref<UIText> LevelMissingText;

  std::vector<std::string> leveldatabyline;
  std::string CurrentLevelData;
  std::string CurrentLevelValues;
  std::vector<std::string> currentLeveldatabyline;

  void awake() override;
  void start() override;

  void NextLevel();
  void PreviousLevel();
  // Reads the selected level and builds the board; false (with the message shown) when it cannot.
  bool CreateLevel();

 protected:
  void onCompleted() override;

 private:
  // Logs why there is no board and shows it.
  void showLevelMissing(const std::string& why);
  void showMessage(const std::string& why);
};

}  // namespace tw
