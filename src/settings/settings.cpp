// The settings object and its save file.
#include "settings/settings.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>

#include "platform/engine.h"
#include "rules/file_lock.h"
#include "rules/text_lines.h"
#include "rules/wording.h"

namespace tw {

// Holds the player's choices and progress in memory and keeps them in step with the save file and
// its backup. On waking, the object that claims control loads a record, falling back to the backup
// and then to defaults, and applies it to its fields. Saving goes the other way: the fields become
// a record, which is merged with what another instance wrote, then written and copied to the
// backup. synced_ holds the last record known to match the file and is the base for telling whose
// changes are whose. A failed save raises a flag that the notice component picks up once.
ControlSlot<Settings> Settings::control;

void Settings::awake() {
  // An object that does not get the control slot stops here, so it neither loads nor writes the
  // save file.
  if (!control.claim(*this)) return;
  engine().dontDestroyOnLoad(gameObject());
  SelectedPack = 1;
  SelectedLevel = 1;
  IsSoundEnable = true;
  PipeLevel = 1;
  // Must be read before applyLanguage, which overwrites the engine's value; this copy is what an
  // empty choice goes back to.
  systemLanguage_ = engine().systemLanguage;
  // Load fills chosenLanguage from the record, so the language can only be applied after it.
  Load();
  applyLanguage();
}

// The chosen language wins over the system's, and --lang (the engine option "lang") over both.
void Settings::applyLanguage() {
  if (engine().options.count("lang")) return;
  engine().systemLanguage = chosenLanguage.empty() ? systemLanguage_ : chosenLanguage;
}

// False can mean two things: an unknown locale, which changes nothing, or a failed save, after
// which the new language still applies in memory.
bool Settings::chooseLanguage(const std::string& locale) {
  if (!locale.empty() && !versionOfLocale(locale)) return false;
  chosenLanguage = locale;
  applyLanguage();
  return Save();
}

// Tries the save file, then the backup, then the defaults, and writes the file again unless the
// save itself was loaded.
void Settings::Load() {
  const std::string path = savePath(engine().dataPath), backup = backupPath(engine().dataPath);
  removeStaleSaveTemporaries(backup);
  SaveLoadResult r = loadSaveFile(path);
  bool fromBackup = false;
  if (r.status != SaveLoadStatus::Loaded) {
    // The last save that was written and read back whole is the next best thing to a lost or missing save.
    SaveLoadResult saved = readBackup(backup);
    std::string line = r.status == SaveLoadStatus::NoFile
                           ? std::string("No Save File")
                           : "Save file unreadable (" + r.reason + "), " +
                                 (r.movedTo.empty() ? std::string("could not move it aside") : "moved to " + r.movedTo);
    if (saved.status == SaveLoadStatus::Loaded) {
      engine().log.write(line + "; starting from the backup");
      // Only the record is replaced. The status still says the save was missing or bad, so the end
      // of Load writes the backup's content out as the new save.
      r.record = saved.record;
      fromBackup = true;
    } else if (saved.status == SaveLoadStatus::Bad) {
      std::string error;
      const std::string moved = moveSaveAside(backup, error);
      engine().log.write(line + "; backup unreadable too (" + saved.reason + "), " +
                         (moved.empty() ? "could not move it aside: " + error : "moved to " + moved) +
                         "; starting from defaults");
    } else {
      engine().log.write(r.status == SaveLoadStatus::NoFile ? line : line + "; no backup; starting from defaults");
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
    r.record = defaultSaveData();
  }
  apply(r.record);
  // Taken from the fields rather than from r.record, so it holds the values as apply adjusted
  // them, such as a negative hint count raised to 0.
  synced_ = record();
  // A bad file that could not be moved aside is left alone rather than overwritten.
  bool keptInPlace = r.status == SaveLoadStatus::Bad && r.movedTo.empty();
  if (r.status != SaveLoadStatus::Loaded && !keptInPlace) {
    const auto later = engine().options.find("first-save");
    // The flag leaves the write to saveIfNeverSaved, or to any Save that comes first.
    if (later != engine().options.end() && later->second == "later") neverSaved_ = true;
    else Save();
  }
}

void Settings::saveIfNeverSaved() {
  // Save clears the flag, so further calls do nothing.
  if (neverSaved_) Save();
}

// The counterpart of record: a field that is saved has to appear in both, or it is lost on the way
// in or out.
void Settings::apply(const CorvaleData& data) {
  LevelDataPractice = data.LevelDataPractice;
  LevelDataEntrance = data.LevelDataEntrance;
  LevelDataEasy = data.LevelDataEasy;
  LevelDataMedium = data.LevelDataMedium;
  LevelDataHard = data.LevelDataHard;
  LevelDataExtreme = data.LevelDataExtreme;
  // A negative count means nothing to the game; it starts from zero instead.
  hints = std::max(0, data.hints);
  pickups = std::max(0, data.pickups);
  chosenLanguage = data.Language.value_or("");
  dailyDone = data.DailyDone;
  // Zeroed first because the stored list may be shorter than the pack count: {2, 1} gives 2, 1 and
  // then zeros. Entries beyond the last pack are ignored.
  endlessDone = {};
  for (std::size_t i = 0; i < endlessDone.size() && i < data.EndlessDone.size(); ++i)
    endlessDone[i] = std::max(0, data.EndlessDone[i]);
}

CorvaleData Settings::record() const {
  CorvaleData data;
  data.LevelDataPractice = LevelDataPractice;
  data.LevelDataEntrance = LevelDataEntrance;
  data.LevelDataEasy = LevelDataEasy;
  data.LevelDataMedium = LevelDataMedium;
  data.LevelDataHard = LevelDataHard;
  data.LevelDataExtreme = LevelDataExtreme;
  data.hints = hints;
  data.pickups = pickups;
  // No choice is stored as an absent Language, which apply turns back into an empty string.
  if (!chosenLanguage.empty()) data.Language = chosenLanguage;
  data.DailyDone = dailyDone;
  // Kept only when some count is above 0, as the file stores it, so a record reads back as written.
  if (std::any_of(endlessDone.begin(), endlessDone.end(), [](int32_t n) { return n > 0; }))
    data.EndlessDone.assign(endlessDone.begin(), endlessDone.end());
  return data;
}

// Runs in a fixed order: lock, compare with the disk, merge, write, then refresh the backup. The
// lock is held until the function returns, so the file read for the merge is the one replaced.
bool Settings::Save(tw::Durability durability) {
  neverSaved_ = false;
  const std::string path = savePath(engine().dataPath);
  // Another instance on the same data folder may have saved since this one last read or wrote the file: its
  // progress is merged in, under a lock, so neither erases the other's.
  FileLock lock(path + ".lock");
  CorvaleData data = record();
  // The disk is compared with synced_, not with the current fields, so this instance's own unsaved
  // changes do not look like another's. A file that is missing or unreadable skips the merge.
  if (SaveLoadResult disk = peekSaveFile(path); disk.status == SaveLoadStatus::Loaded && disk.record != synced_) {
    data = mergeSaves(disk.record, synced_, data);
    if (data != record()) engine().log.write("Save merged with progress saved by another instance");
    apply(data);
  }
  SaveWriteResult r = writeSaveFile(path, data, durability);
  if (!r.ok) {
    engine().log.write("Cannot write save file: " + r.error);
    // failureTold_ stays set for the session while failureToTell_ is cleared by whoever shows the
    // message, so a second failure is logged but not shown.
    if (!std::exchange(failureTold_, true)) failureToTell_ = true;
    return false;
  }
  // Moves forward only after a successful write, since it must describe what the file holds.
  synced_ = data;
  // The save itself is already written, so a backup failure is logged and the result is still
  // true.
  if (SaveWriteResult b = refreshBackup(path, backupPath(engine().dataPath), data); !b.ok)
    engine().log.write("Save backup not refreshed: " + b.error);
  if (engine().dataSaved) engine().dataSaved();
  return true;
}

void Settings::mergeSaved(const CorvaleData& saved, const CorvaleData& base) {
  // The fields as they stand now are the third side of the merge, so progress not yet saved here
  // takes part in it. Save may then merge once more with the file on disk.
  apply(mergeSaves(saved, base, record()));
  Save();
}

namespace {

int32_t saturatingAdd(int32_t value, int n) {
  // The sum is taken in 64 bits so it cannot overflow before the clamp: 3 plus -5 gives 0, and
  // 2147483647 plus 1 stays 2147483647.
  int64_t sum = static_cast<int64_t>(value) + n;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

CalendarDate Settings::today() const {
  if (todayOverride) return *todayOverride;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 4 January 2027 arrives as 127, 0, 4.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void Settings::addHints(int n) { hints = saturatingAdd(hints, n); }

void Settings::addPickups(int n) { pickups = saturatingAdd(pickups, n); }

std::string Settings::getWording(int index) const {
  // The player's choice is already covered, because applyLanguage writes it into the engine's
  // systemLanguage.
  return wording(languageFromLocale(engine().systemLanguage), index);
}

// The pointer leads to the live array, so changes made through it go into the next record without
// further calls.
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
    // Tested first because a number too large for int32 leaves v at 0, which would pass a range
    // starting at 0. For SelectedPack, "7" is out of range and "7x" is a bad value.
    if (r.ec == std::errc::result_out_of_range ||
        (r.ec == std::errc() && r.ptr == value.data() + value.size() && (v < lo || v > hi)))
      return "value '" + echoed(value) + "' for " + field + " is out of range (" + std::to_string(lo) + " to " +
             std::to_string(hi) + ")";
    if (r.ec != std::errc() || r.ptr != value.data() + value.size())
      return "bad value '" + echoed(value) + "' for " + field;
    // Reached only when the whole text is a number within range, so a refused value leaves the
    // field as it was.
    out = v;
    return std::string();
  };
  if (field == "SelectedPack") return parseInt(SelectedPack, 1, kPackCount);
  if (field == "SelectedLevel") return parseInt(SelectedLevel, 1, kLevelsPerPack);
  if (field == "PipeLevel") return parseInt(PipeLevel, 0, kMaxPipeLevel);
  if (field == "Today") {
    const auto date = parseIsoDate(value);
    // parseIsoDate returns either a date or a text saying what is wrong with it.
    if (const auto* problem = std::get_if<std::string>(&date)) return "bad value for Today: " + *problem;
    todayOverride = std::get<CalendarDate>(date);
    return {};
  }
  if (field == "IsSoundEnable") {
    if (value == "true" || value == "True" || value == "1") IsSoundEnable = true;
    else if (value == "false" || value == "False" || value == "0") IsSoundEnable = false;
    else return "bad value '" + echoed(value) + "' for IsSoundEnable (true or false)";
    return {};
  }
  return "unknown settings field '" + echoed(field) +
         "' (SelectedPack, SelectedLevel, PipeLevel, IsSoundEnable, Today)";
}

void SaveFailedNotice::update() {
  // Taking the notice clears it, so polling on every update starts the message once.
  if (Settings::control && Settings::control->takeSaveFailureNotice()) startCoroutine(showForAWhile());
}

Task SaveFailedNotice::showForAWhile() {
  GameObject* shown = message;
  if (!shown) co_return;
  if (UIText* t = text) t->text = saveFailedWording(languageFromLocale(engine().systemLanguage));
  shown->setActive(true);
  co_await waitSeconds(kSeconds);
  // The reference is read again after the wait, because the object may have gone with its scene in
  // those seconds.
  if (GameObject* still = message) still->setActive(false);
}

GameObject& createSettingsObject(Engine& engine) {
  GameObject& o = engine.createObject("Settings");
  o.addComponent<Settings>();
  return o;
}

}  // namespace tw
