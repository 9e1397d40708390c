// The long-lived settings object: selected pack and level, sound switch, progress, hints and pickups.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object.h"
#include "settings/save_record.h"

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

  void awake() override;
  void Load();
  void Save();
  // Row `index` of the wording table in the system language; empty outside 0 to 29.
  std::string getWording(int index) const;
  // Progress array of pack 1 to 6; nullptr for any other number.
  std::vector<int32_t>* progressOf(int pack);

  // Sets a field by its name from text (SelectedPack, SelectedLevel, PipeLevel, IsSoundEnable);
  // returns an error text, empty on success.
  std::string setField(const std::string& field, const std::string& value);

 private:
  CorvaleData record() const;
};

// Creates the settings object on its own scene object, as the first scene does.
GameObject& createSettingsObject(class Engine& engine);

}  // namespace tw
