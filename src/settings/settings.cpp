// The settings object and its save file.
#include "settings/settings.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/engine.h"
#include "rules/wording.h"

namespace tw {

ControlSlot<Settings> Settings::control;

void Settings::awake() {
  if (!control) {
    engine().dontDestroyOnLoad(gameObject());
    control.set(*this);
  } else if (control.get() != this) {
    engine().destroy(&gameObject());
    return;
  }
  SelectedPack = 1;
  SelectedLevel = 1;
  IsSoundEnable = true;
  PipeLevel = 1;
  Load();
}

void Settings::Load() {
  std::string path = savePath(engine().dataPath);
  SaveLoadResult r = loadSaveFile(path);
  bool fromBackup = false;
  if (r.status == SaveLoadStatus::Bad) {
    std::string line = "Save file unreadable (" + r.reason + "), " +
                       (r.movedTo.empty() ? std::string("could not move it aside") : "moved to " + r.movedTo);
    // The last save that was written and read back whole is the next best thing to the lost one.
    SaveLoadResult backup = readBackup(backupPath(engine().dataPath));
    if (backup.status == SaveLoadStatus::Loaded) {
      engine().log.write(line + "; starting from the backup");
      r.record = backup.record;
      fromBackup = true;
    } else {
      engine().log.write(line + "; " +
                         (backup.status == SaveLoadStatus::NoFile ? std::string("no backup")
                                                                  : "backup unreadable too (" + backup.reason + ")") +
                         "; starting from defaults");
    }
  }
  if (r.status == SaveLoadStatus::Loaded) {
    engine().log.write("Exist Save File");
    if (!r.notes.empty()) {
      std::string joined;
      for (const auto& n : r.notes) joined += (joined.empty() ? "" : ", ") + n;
      engine().log.write("Save file read with repairs: " + joined);
    }
  } else if (!fromBackup) {
    if (r.status == SaveLoadStatus::NoFile) engine().log.write("No Save File");
    r.record = defaultSaveData();
  }
  LevelDataPractice = r.record.LevelDataPractice;
  LevelDataEntrance = r.record.LevelDataEntrance;
  LevelDataEasy = r.record.LevelDataEasy;
  LevelDataMedium = r.record.LevelDataMedium;
  LevelDataHard = r.record.LevelDataHard;
  LevelDataExtreme = r.record.LevelDataExtreme;
  // A negative count means nothing to the game; it starts from zero instead.
  hints = std::max(0, r.record.hints);
  pickups = std::max(0, r.record.pickups);
  // A bad file that could not be moved aside is left alone rather than overwritten.
  bool keptInPlace = r.status == SaveLoadStatus::Bad && r.movedTo.empty();
  if (r.status != SaveLoadStatus::Loaded && !keptInPlace) Save();
}

CorvaleData Settings::record() const {
  return {LevelDataPractice, LevelDataEntrance, LevelDataEasy, LevelDataMedium, LevelDataHard, LevelDataExtreme,
          hints, pickups};
}

void Settings::Save() {
  const CorvaleData data = record();
  const std::string path = savePath(engine().dataPath);
  SaveWriteResult r = writeSaveFile(path, data);
  if (!r.ok) {
    engine().log.write("Cannot write save file: " + r.error);
    return;
  }
  if (SaveWriteResult b = refreshBackup(path, backupPath(engine().dataPath), data); !b.ok)
    engine().log.write("Save backup not refreshed: " + b.error);
  if (engine().dataSaved) engine().dataSaved();
}

namespace {

int32_t saturatingAdd(int32_t value, int n) {
  int64_t sum = static_cast<int64_t>(value) + n;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Settings::addHints(int n) { hints = saturatingAdd(hints, n); }

void Settings::addPickups(int n) { pickups = saturatingAdd(pickups, n); }

std::string Settings::getWording(int index) const {
  return wording(languageFromLocale(engine().systemLanguage), index);
}

std::vector<int32_t>* Settings::progressOf(int pack) {
  switch (pack) {
    case 1: return &LevelDataPractice;
    case 2: return &LevelDataEntrance;
    case 3: return &LevelDataEasy;
    case 4: return &LevelDataMedium;
    case 5: return &LevelDataHard;
    case 6: return &LevelDataExtreme;
    default: return nullptr;
  }
}

std::string Settings::setField(const std::string& field, const std::string& value) {
  auto parseInt = [&](int32_t& out, int32_t lo, int32_t hi) {
    int32_t v = 0;
    auto r = std::from_chars(value.data(), value.data() + value.size(), v);
    if (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && r.ptr == value.data() + value.size() &&
                                                   (v < lo || v > hi)))
      return "value '" + value + "' for " + field + " is out of range (" + std::to_string(lo) + " to " +
             std::to_string(hi) + ")";
    if (r.ec != std::errc() || r.ptr != value.data() + value.size()) return "bad value '" + value + "' for " + field;
    out = v;
    return std::string();
  };
  if (field == "SelectedPack") return parseInt(SelectedPack, 1, kPackCount);
  if (field == "SelectedLevel") return parseInt(SelectedLevel, 1, kLevelsPerPack);
  if (field == "PipeLevel") return parseInt(PipeLevel, 0, kMaxPipeLevel);
  if (field == "IsSoundEnable") {
    if (value == "true" || value == "True" || value == "1") IsSoundEnable = true;
    else if (value == "false" || value == "False" || value == "0") IsSoundEnable = false;
    else return "bad value '" + value + "' for IsSoundEnable (true or false)";
    return {};
  }
  return "unknown settings field '" + field + "' (SelectedPack, SelectedLevel, PipeLevel, IsSoundEnable)";
}

GameObject& createSettingsObject(Engine& engine) {
  GameObject& o = engine.createObject("Settings");
  o.addComponent<Settings>();
  return o;
}

}  // namespace tw
