// The long-lived settings object: selected pack and level, sound switch, progress, hints and pickups.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/object.h"
#include "rules/calendar.h"
#include "rules/play_rules.h"
#include "rules/save_record.h"

namespace tw {

class Settings : public Component {
 public:
  static ControlSlot<Settings> control;

  int32_t SelectedPack = 1;
  int32_t SelectedLevel = 1;
  bool IsSoundEnable = true;
  bool isFromGame = false;
  std::vector<int32_t> LevelDataPractice, LevelDataEntrance, LevelDataEasy, LevelDataMedium, LevelDataHard,
      LevelDataExtreme;
  int32_t hints = 3;
  int32_t pickups = 0;
  int32_t PipeLevel = 1;
  // The level whose hint line was bought: it shows again without a charge until that level is completed or
  // another level opens. Lives only in memory; {0, 0} for none.
  play::LevelChoice hintBoughtFor{0, 0};

  // The language the player chose, as a locale name ("ja"); empty for none, when the system's applies.
  std::string chosenLanguage;
  // The days whose level of the day is completed (20270104), ascending, each once.
  std::vector<int32_t> dailyDone;
  // Per pack (index pack - 1): the endless levels completed, 301 on.
  std::array<int32_t, kPackCount> endlessDone{};
  // The date the game takes for today: the local calendar date, unless set (the Today field, for tests).
  CalendarDate today() const;
  std::optional<CalendarDate> todayOverride;

  void awake() override;
  void Load();
  // Writes the save file; false when it could not be written (logged, and told once a session: see
  // takeSaveFailureNotice). A later save tries again.
  bool Save(tw::Durability durability = tw::Durability::Synced);
  // With the engine option "first-save" set to "later" (the browser, whose first frame waits for nothing it
  // does not draw), a load that found no save leaves writing the defaults to this call; otherwise a no-op.
  void saveIfNeverSaved();
  // True once, after the first save of the session that failed: the screen that asks shows the message.
  bool takeSaveFailureNotice() { return std::exchange(failureToTell_, false); }
  // Makes `locale` the player's language, saved, from now on (unless --lang was given); the screens show it once
  // they are built again. Empty goes back to the system's language.
  bool chooseLanguage(const std::string& locale);
  // Takes in progress saved elsewhere: `saved` was written over `base` (what this instance last knew of that
  // save), merged as Save merges another instance's file, then saved.
  void mergeSaved(const CorvaleData& saved, const CorvaleData& base);
  // Row `index` of the wording table in the system language; empty outside the table.
  std::string getWording(int index) const;
  // Progress array of pack 1 to 6; nullptr for any other number.
  std::vector<int32_t>* progressOf(int pack);

  // Add n (may be negative) to the counter, keeping it within 0 to the int32 maximum; the caller saves.
  void addHints(int n);
  void addPickups(int n);

  // Sets a field by its name from text (SelectedPack 1 to 6, SelectedLevel 1 to 300, PipeLevel 0 to
  // kMaxPipeLevel, IsSoundEnable, Today as YYYY-MM-DD); returns an error text, empty on success, leaving the field as it was.
  std::string setField(const std::string& field, const std::string& value);
  static constexpr int32_t kMaxPipeLevel = 1'000'000'000;

 private:
  CorvaleData record() const;
  void apply(const CorvaleData& data);
  void applyLanguage();
  CorvaleData synced_;  // the record this instance last read from or wrote to the save file
  bool failureTold_ = false;
  bool failureToTell_ = false;
  bool neverSaved_ = false;     // the defaults a load started from are not written yet
  std::string systemLanguage_;  // the engine's language before any choice applied
};

// Shows its `message` object for a few seconds when a save of this session has failed for the first time.
// Every screen that shows progress has one.
class SaveFailedNotice : public Component {
 public:
  static constexpr double kSeconds = 4;
  Ref<GameObject> message;
  Ref<UIText> text;  // inside `message`: gets the wording when it shows
  void update() override;

 private:
  Task showForAWhile();
};

// Creates the settings object on its own scene object, as the first scene does.
GameObject& createSettingsObject(class Engine& engine);

}  // namespace tw
