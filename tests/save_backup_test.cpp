// The save file's backup and damaged saves as the game meets them when it starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <chrono>
#include <random>

#include "cli_helpers.h"
#include "harness.h"
#include "rules/save_record.h"
#include "settings/settings.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

// A player in the middle of pack 2: levels 1 to 7 completed, 8 open.
CorvaleData midway() {
  CorvaleData d = defaultSaveData();
  for (int k = 0; k < 7; ++k) d.LevelDataEntrance[k] = 1;
  d.LevelDataEntrance[7] = 0;
  d.hints = 5;
  d.pickups = 140;
  return d;
}

std::string bytesOf(const CorvaleData& d) {
  auto b = encodeSave(d);
  return {b.begin(), b.end()};
}

CorvaleData recordOf(const Settings& s) {
  CorvaleData d{s.LevelDataPractice,
                s.LevelDataEntrance,
                s.LevelDataEasy,
                s.LevelDataMedium,
                s.LevelDataHard,
                s.LevelDataExtreme,
                s.hints,
                s.pickups,
                std::nullopt,
                s.dailyDone,
                {}};
  if (!s.chosenLanguage.empty()) d.Language = s.chosenLanguage;
  if (std::any_of(s.endlessDone.begin(), s.endlessDone.end(), [](int32_t n) { return n > 0; }))
    d.EndlessDone.assign(s.endlessDone.begin(), s.endlessDone.end());
  return d;
}

int badCopies(const std::string& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    n += e.path().filename().string().find(".bad.") != std::string::npos;
  return n;
}

TEST(SaveBackup, EverySaveLeavesABackupThatReadsAsTheSave) {
  test::EngineHarness h;
  h.open("Start");  // no save file: defaults are saved at once, and backed up
  const std::string save = savePath(h.data.path()), backup = backupPath(h.data.path());
  EXPECT_EQ(test::readText(backup), test::readText(save));
  h.settings().LevelDataHard[0] = 1;
  h.settings().addPickups(9);
  h.settings().Save();
  SaveLoadResult b = readBackup(backup);
  ASSERT_EQ(b.status, SaveLoadStatus::Loaded);
  EXPECT_EQ(b.record.LevelDataHard[0], 1);
  EXPECT_EQ(b.record.pickups, 9);
  EXPECT_EQ(test::readText(backup), test::readText(save));
}

// What a start makes of a save file beside a backup: which progress the player gets, and what the log says.
TEST(SaveBackup, AStartTakesTheSaveTheBackupOrDefaultsInThatOrder) {
  std::mt19937 rng(4242);
  std::string noise(600, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  CorvaleData older = midway();
  older.LevelDataEntrance[7] = 1;
  older.LevelDataEntrance[8] = 0;
  older.hints = 2;
  struct Case {
    const char* name;
    std::string save;    // bytes of the save file ("" for none)
    std::string backup;  // bytes of the backup ("" for none)
    CorvaleData want;
    const char* logged;
    int badCopies;  // damaged files kept aside in the folder after the start
  };
  const std::string good = bytesOf(midway());
  const Case cases[] = {
      {"a good save wins over its backup", good, bytesOf(older), midway(), "Exist Save File", 0},
      {"random bytes with a good backup", noise, bytesOf(older), older, "starting from the backup", 1},
      {"a save cut in half with a good backup", good.substr(0, good.size() / 2), good, midway(),
       "starting from the backup", 1},
      {"random bytes and no backup", noise, "", defaultSaveData(), "no backup; starting from defaults", 1},
      {"random bytes and a damaged backup", noise, noise.substr(0, 40), defaultSaveData(), "backup unreadable too", 2},
      {"no save beside a good backup", "", good, midway(), "No Save File; starting from the backup", 0},
      {"no save beside a damaged backup", "", noise, defaultSaveData(), "backup unreadable too", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::EngineHarness h;
    if (!c.save.empty()) test::writeText(savePath(h.data.path()), c.save);
    if (!c.backup.empty()) test::writeText(backupPath(h.data.path()), c.backup);
    h.open("Start");
    EXPECT_EQ(recordOf(h.settings()), c.want);
    EXPECT_TRUE(test::logMentions(h.engine->log, c.logged)) << c.logged;
    // Whatever the start took is the save file from now on; a damaged one is kept aside, never lost.
    SaveLoadResult now = loadSaveFile(savePath(h.data.path()));
    EXPECT_EQ(now.status, SaveLoadStatus::Loaded);
    EXPECT_EQ(now.record, c.want);
    EXPECT_EQ(badCopies(h.data.path()), c.badCopies);
    // A start that had to write the save leaves a backup that reads as it.
    if (c.save != good) {
      EXPECT_EQ(readBackup(backupPath(h.data.path())).record, c.want);
    }
  }
}

TEST(SaveBackup, ASaveThatIsALinkIsWrittenThroughAndStaysALink) {
  test::EngineHarness h;
  const fs::path real = fs::path(h.data.path()) / "kept" / "progress.data";
  fs::create_directories(real.parent_path());
  test::writeText(real.string(), bytesOf(midway()));
  fs::create_symlink(fs::path("kept") / "progress.data", savePath(h.data.path()));
  h.open("Start");
  EXPECT_EQ(recordOf(h.settings()), midway());
  h.settings().LevelDataHard[0] = 1;
  h.settings().Save();
  EXPECT_TRUE(fs::is_symlink(savePath(h.data.path())));
  SaveLoadResult through = peekSaveFile(real.string());
  ASSERT_EQ(through.status, SaveLoadStatus::Loaded);
  EXPECT_EQ(through.record.LevelDataHard[0], 1);
}

TEST(SaveBackup, StaleTemporariesOfTheBackupAreRemovedAtStart) {
  test::EngineHarness h;
  const std::string backup = backupPath(h.data.path());
  const std::string stale = backup + ".tmp.a1b2c3";
  test::writeText(stale, "half");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(stale, old);
  h.open("Start");
  EXPECT_FALSE(fs::exists(stale));
}

// Two instances on one data folder: B loads first, A completes a level in another process and saves, then B
// completes its own and saves. Neither erases the other.
TEST(SaveBackup, TwoInstancesKeepEachOthersProgress) {
  test::TempDir shared;
  test::EngineHarness b;
  b.engine->dataPath = shared.path();
  b.open("Start", [](Settings& s) { s.SelectedPack = 2; });
  const int hintsBefore = b.settings().hints;

  const std::string level = test::packLine(1, 1);
  const std::string script = shared.path() + "/a.txt";
  std::ofstream(script) << test::solutionScript(level, 30);
  auto a = test::runTrottaway({"--headless", "--ads", "off", "--data-dir", shared.path(), "--scene", "Game3D", "--set",
                               "SelectedPack=1", "--set", "SelectedLevel=1", "--input", script, "--frames", "900"});
  ASSERT_EQ(a.status, 0) << a.err;
  const CorvaleData afterA = peekSaveFile(savePath(shared.path())).record;
  ASSERT_EQ(afterA.LevelDataPractice[0], 1) << a.err;
  ASSERT_GT(afterA.pickups, 0);

  Settings& s = b.settings();
  s.LevelDataEntrance[0] = 1;
  s.LevelDataEntrance[1] = 0;
  s.addPickups(10);
  s.addHints(-1);
  s.Save();

  const CorvaleData merged = peekSaveFile(savePath(shared.path())).record;
  EXPECT_EQ(merged.LevelDataPractice[0], 1);
  EXPECT_EQ(merged.LevelDataPractice[1], 0);
  EXPECT_EQ(merged.LevelDataEntrance[0], 1);
  EXPECT_EQ(merged.LevelDataEntrance[1], 0);
  EXPECT_EQ(merged.pickups, afterA.pickups + 10);
  EXPECT_EQ(merged.hints, hintsBefore - 1);
  // B now shows A's progress too.
  EXPECT_EQ(s.LevelDataPractice[0], 1);
  EXPECT_TRUE(test::logMentions(b.engine->log, "Save merged with progress saved by another instance"));
}

TEST(SaveBackup, ASaveWithAByteAppendedOrAnExtraMemberKeepsItsProgress) {
  nlohmann::ordered_json top = nlohmann::ordered_json::from_cbor(encodeSave(midway()));
  top["CorvaleData"]["playTime"] = 12345;
  auto extra = nlohmann::ordered_json::to_cbor(top);
  const std::pair<const char*, std::string> cases[] = {
      {"one byte appended", bytesOf(midway()) + std::string(1, '\x07')},
      {"one extra member", std::string(extra.begin(), extra.end())},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    test::EngineHarness h;
    test::writeText(savePath(h.data.path()), bytes);
    h.open("Start");
    EXPECT_EQ(recordOf(h.settings()), midway());
    EXPECT_TRUE(test::logMentions(h.engine->log, "Save file read with repairs"));
    EXPECT_EQ(badCopies(h.data.path()), 0);
  }
}

// The same from the command line: the damaged save's progress is back on the pack panel.
TEST(SaveBackup, TheProgramStartsFromTheBackupWhenTheSaveIsNoise) {
  test::TempDir d;
  test::writeText(savePath(d.path()), std::string(300, '\x9f'));
  test::writeText(backupPath(d.path()), bytesOf(midway()));
  auto r = test::runTrottaway({"--headless", "--ads", "off", "--data-dir", d.path(), "--frames", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("starting from the backup"), std::string::npos) << r.err;
  auto shown = test::runTrottaway({"save", "show", "--data-dir", d.path()});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, saveRecordToJson(midway()) + "\n");
}

}  // namespace
}  // namespace tw
