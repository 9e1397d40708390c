// The link level player.
#include "tools/link/link_player_control.h"

#include "settings/settings.h"
#include "rules/link_levels.h"
#include "rules/text_lines.h"
#include "ui/popups.h"

namespace tw {

// Plays one stored level per scene load. start() closes the completion popup, takes the level
// number from Settings, has CreateLevel() build the board, and opens the popup at once if that
// board is already complete. The level buttons only change SelectedLevel and reload the scene, so
// start() runs again with the new number. CreateLevel() reads Settings without a test of its own,
// so start() makes sure first that it exists.
ControlSlot<CreateLevels> CreateLevels::control;

namespace {
constexpr int kLastLevel = 50;
}  // namespace

void CreateLevels::awake() { control.claim(*this); }

void CreateLevels::start() {
  if (GameObject* popup = LevelCompleted) {
    if (auto* p = popup->getComponent<SettingsPopup>()) p->Close();
    else popup->setActive(false);
  }
  if (!Settings::control) {
    showLevelMissing("there is no settings object to say which level to play");
    return;
  }
  if (Titletext) Titletext->text = "Level " + std::to_string(Settings::control->SelectedLevel);
  if (!CreateLevel()) return;
  if (Dimensiontext) Dimensiontext->text = std::to_string(Dimension) + "x" + std::to_string(Dimension);
  if (auto check = checkLevelCompleted(); check && check->complete) openLevelCompleted();
}

bool CreateLevels::CreateLevel() {
  const link::LinkIo io = linkIo(engine());
  if (auto text = io.readResource(std::string(link::kPlayerCollection))) {
    leveldatabyline.clear();
    for (std::string_view line : textLines(*text)) leveldatabyline.emplace_back(line);
  }
  auto read = link::readPlayerLevel(io, Settings::control->SelectedLevel);
  if (auto* error = std::get_if<link::ReadError>(&read)) {
    // The reader has logged the line already.
    showMessage(error->text());
    return false;
  }
  const auto& record = std::get<link::RowFormLevel>(read);
  CurrentLevelData.clear();
  CurrentLevelValues.clear();
  // The rows are kept in two forms, one with a line break after each row and one run together:
  // rows "AB" and "BA" also give "ABBA".
  for (const std::string& row : record.rows) {
    CurrentLevelData += row + "\n";
    CurrentLevelValues += row;
  }
  currentLeveldatabyline = record.rows;
  placeBoard(link::LinkBoard(record.board, link::StatusRule::WhileIncomplete), currentLeveldatabyline);
  return true;
}

void CreateLevels::showLevelMissing(const std::string& why) {
  engine().log.write(linkLogLine("CreateLevels", why));
  showMessage(why);
}

void CreateLevels::showMessage(const std::string& why) {
  if (UIText* t = LevelMissingText) {
    t->text = why;
    t->gameObject().setActive(true);
  }
}

void CreateLevels::onCompleted() { openLevelCompleted(); }

void CreateLevels::NextLevel() {
  // At kLastLevel the number stays put: 49 becomes 50, while at 50 the button just reloads level
  // 50.
  if (Settings* s = Settings::control.get(); s && s->SelectedLevel != kLastLevel) ++s->SelectedLevel;
  Restart();
}

void CreateLevels::PreviousLevel() {
  if (Settings* s = Settings::control.get(); s && s->SelectedLevel != 1) --s->SelectedLevel;
  Restart();
}

}  // namespace tw
