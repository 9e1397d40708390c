// Settings: counters that saturate, counts from a save brought into range, and checked --set values.
#include <algorithm>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "cli_helpers.h"
#include "harness.h"
#include "rules/save_record.h"
#include "settings/settings.h"

namespace tw {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// The amounts added are plain int, so their extremes are named apart from the int32_t limit of the
// counters.
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

TEST(SettingsCounters, AddingHintsOrPickupsStaysWithinZeroAndTheInt32Limit) {
  struct Case {
    int32_t start;
    int n;
    int32_t expected;
  };
  const Case cases[] = {
      {3, 1, 4},       {3, -1, 2},         {0, -1, 0}, {kMax, 1, kMax}, {kMax - 1, 5, kMax}, {kMax, kIntMax, kMax},
      {5, kIntMin, 0}, {kMax, kIntMin, 0}, {7, 0, 7},
  };
  for (const Case& c : cases) {
    Settings s;
    s.hints = s.pickups = c.start;
    s.addHints(c.n);
    s.addPickups(c.n);
    EXPECT_EQ(s.hints, c.expected) << c.start << " + " << c.n;
    EXPECT_EQ(s.pickups, c.expected) << c.start << " + " << c.n;
  }
}

TEST(SettingsFields, SetFieldAcceptsTheRangeAndRefusesWhatIsOutsideLeavingTheField) {
  struct Case {
    const char* field;
    const char* value;
    // Points at the member the field name stands for, so one loop can read back whichever field a
    // case sets.
    int32_t Settings::*member;
    bool accepted;
  };
  // Values sit on both sides of each limit: SelectedLevel takes 1 and 300 but not 0 or 301.
  // 99999999999999 does not fit an int32_t at all and must be refused the same way, not cut down
  // to a number that might pass.
  const Case cases[] = {
      {"SelectedLevel", "1", &Settings::SelectedLevel, true},
      {"SelectedLevel", "300", &Settings::SelectedLevel, true},
      {"SelectedLevel", "0", &Settings::SelectedLevel, false},
      {"SelectedLevel", "301", &Settings::SelectedLevel, false},
      {"SelectedLevel", "-2147483648", &Settings::SelectedLevel, false},
      {"SelectedLevel", "2147483647", &Settings::SelectedLevel, false},
      {"SelectedLevel", "99999999999999", &Settings::SelectedLevel, false},
      {"SelectedPack", "1", &Settings::SelectedPack, true},
      {"SelectedPack", "6", &Settings::SelectedPack, true},
      {"SelectedPack", "0", &Settings::SelectedPack, false},
      {"SelectedPack", "7", &Settings::SelectedPack, false},
      {"PipeLevel", "0", &Settings::PipeLevel, true},
      {"PipeLevel", "1000000000", &Settings::PipeLevel, true},
      {"PipeLevel", "-1", &Settings::PipeLevel, false},
      {"PipeLevel", "1000000001", &Settings::PipeLevel, false},
      {"PipeLevel", "2147483647", &Settings::PipeLevel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    Settings s;
    // 2 is inside all three ranges and is no case's value, so an accepted set has to change the
    // field and a refused one has to leave 2 behind.
    s.SelectedLevel = 2;
    s.SelectedPack = 2;
    s.PipeLevel = 2;
    std::string error = s.setField(c.field, c.value);
    if (c.accepted) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(std::to_string(s.*c.member), c.value);
    } else {
      EXPECT_NE(error.find(c.field), std::string::npos) << error;
      EXPECT_NE(error.find("out of range"), std::string::npos) << error;
      EXPECT_EQ(s.*c.member, 2);
    }
  }
}

// Counts in a save at the int32 limit load as they are and can still grow; negative counts start from zero.
TEST(SettingsCounters, CountsFromASaveEnterInRange) {
  struct Case {
    int32_t saved;
    int32_t loaded;
  };
  for (const Case c : {Case{kMax, kMax}, Case{-5, 0}, Case{std::numeric_limits<int32_t>::min(), 0}, Case{9, 9}}) {
    test::EngineHarness h;
    CorvaleData data = defaultSaveData();
    data.hints = data.pickups = c.saved;
    // The save must be in place before open, since the start is what reads it and brings the
    // counts into range.
    ASSERT_TRUE(writeSaveFile(savePath(h.data.path()), data).ok);
    h.open("Start");
    EXPECT_EQ(h.settings().hints, c.loaded) << c.saved;
    EXPECT_EQ(h.settings().pickups, c.loaded) << c.saved;
    h.settings().addHints(1);
    h.settings().addPickups(3);
    // The expected sum is taken in 64 bits because kMax + 1 would overflow an int32_t; min then
    // brings it back to kMax. A saved -5 loads as 0 and so grows to 1 here, not to -4.
    EXPECT_EQ(h.settings().hints, std::min<int64_t>(int64_t{c.loaded} + 1, kMax)) << c.saved;
    EXPECT_EQ(h.settings().pickups, std::min<int64_t>(int64_t{c.loaded} + 3, kMax)) << c.saved;
  }
}

TEST(SettingsFields, OutOfRangeSetOnTheCommandLineIsRefusedWithStatus2) {
  test::TempDir d;
  for (const char* set : {"SelectedLevel=301", "SelectedLevel=-2147483648", "SelectedPack=7", "PipeLevel=-1"}) {
    auto r = test::runTrottaway({"--headless", "--frames", "1", "--data-dir", d.path(), "--set", set});
    EXPECT_EQ(r.status, 2) << set << ": " << r.err;
    EXPECT_NE(r.err.find("out of range"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// A save stored elsewhere over a known base (another browser tab's): both instances' completions kept, the
// counts moved by what each spent or earned since the base, and the merge written to the save file.
TEST(SettingsMerge, ASaveStoredElsewhereOverABaseIsMergedAndSaved) {
  test::EngineHarness h;
  h.open("Start");
  Settings& mine = h.settings();
  const CorvaleData base = defaultSaveData();
  (*mine.progressOf(1))[0] = 1;  // this instance completed Practice 1 and spent a hint
  mine.addHints(-1);
  CorvaleData theirs = base;  // the other completed Entrance 1 and picked up 5
  (*progressOf(theirs, 2))[0] = 1;
  theirs.pickups += 5;
  mine.mergeSaved(theirs, base);
  EXPECT_EQ((*mine.progressOf(1))[0], 1);
  EXPECT_EQ((*mine.progressOf(2))[0], 1);
  EXPECT_EQ(mine.hints, base.hints - 1);
  EXPECT_EQ(mine.pickups, base.pickups + 5);
  SaveLoadResult onDisk = peekSaveFile(savePath(h.data.path()));
  ASSERT_EQ(onDisk.status, SaveLoadStatus::Loaded);
  EXPECT_EQ((*progressOf(onDisk.record, 1))[0], 1);
  EXPECT_EQ((*progressOf(onDisk.record, 2))[0], 1);
  EXPECT_EQ(onDisk.record.hints, base.hints - 1);
  EXPECT_EQ(onDisk.record.pickups, base.pickups + 5);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The browser's first visit: with "first-save" set to "later" the defaults are written only when asked, and
// any save before that writes them too; without the option the first load writes them at once.
TEST(SettingsFirstSave, AFirstVisitsDefaultsWaitForTheCallWhenAskedToAndNotOtherwise) {
  for (const bool later : {false, true}) {
    for (const bool savedBefore : {false, true}) {
      test::EngineHarness h;
      if (later) h.engine->options["first-save"] = "later";
      h.open("Start");
      EXPECT_EQ(peekSaveFile(savePath(h.data.path())).status == SaveLoadStatus::Loaded, !later) << later;
      if (savedBefore) {
        h.settings().addHints(2);
        ASSERT_TRUE(h.settings().Save());
      }
      h.settings().saveIfNeverSaved();
      SaveLoadResult onDisk = peekSaveFile(savePath(h.data.path()));
      ASSERT_EQ(onDisk.status, SaveLoadStatus::Loaded) << later << savedBefore;
      EXPECT_EQ(onDisk.record.hints, defaultSaveData().hints + (savedBefore ? 2 : 0)) << later << savedBefore;
    }
  }
}

}  // namespace
}  // namespace tw
