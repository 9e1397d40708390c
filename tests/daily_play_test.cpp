// Play beyond the packs: the level of the day with its streaks and its last days, and the endless levels after a
// pack's 300, from the menus through the play screen to the save.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"
#include "game/game_control.h"
#include "rules/board.h"
#include "rules/checker.h"
#include "rules/level.h"
#include "settings/made_levels.h"

namespace tw {
namespace {

using Json = nlohmann::json;

CalendarDate date(const char* text) { return std::get<CalendarDate>(parseIsoDate(text)); }

std::vector<int32_t> days(std::initializer_list<const char*> texts) {
  std::vector<int32_t> out;
  for (const char* t : texts) out.push_back(dateNumber(date(t)));
  return out;
}

TEST(DailyStreaks, CountConsecutiveDaysUpToTodayOrYesterday) {
  struct Case {
    const char* what;
    std::vector<int32_t> done;
    const char* today;
    DailyStreaks want;
  };
  const Case cases[] = {
      {"nothing done", {}, "2027-01-04", {0, 0}},
      {"today alone", days({"2027-01-04"}), "2027-01-04", {1, 1}},
      {"yesterday still counts while today is open", days({"2027-01-02", "2027-01-03"}), "2027-01-04", {2, 2}},
      {"a missed day ends the streak", days({"2027-01-01", "2027-01-02"}), "2027-01-04", {0, 2}},
      {"across a month and a year", days({"2026-12-30", "2026-12-31", "2027-01-01"}), "2027-01-01", {3, 3}},
      {"across a leap day", days({"2028-02-28", "2028-02-29", "2028-03-01"}), "2028-03-01", {3, 3}},
      {"the best run is an older one",
       days({"2026-11-01", "2026-11-02", "2026-11-03", "2027-01-03", "2027-01-04"}),
       "2027-01-04",
       {2, 3}},
      {"days after today (a clock put back) count for nothing",
       days({"2027-01-04", "2027-01-05"}),
       "2027-01-04",
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dailyStreaks(c.done, date(c.today)), c.want);
  }
  std::vector<int32_t> done;
  EXPECT_TRUE(markDayDone(done, date("2027-01-04")));
  EXPECT_TRUE(markDayDone(done, date("2026-12-31")));
  EXPECT_FALSE(markDayDone(done, date("2027-01-04")));
  EXPECT_EQ(done, days({"2026-12-31", "2027-01-04"}));
}

TEST(MadeLevelSteps, NextAndPreviousStayWithinTheWeekAndTheOpenEndlessLevels) {
  const CalendarDate today = date("2027-01-04");
  using C = play::LevelChoice;
  struct Case {
    const char* what;
    C at;
    bool next;
    int endlessDone;
    std::optional<C> want;
  };
  const Case cases[] = {
      {"today: nothing after it", dailyChoice(today), true, 0, std::nullopt},
      {"today: the day before", dailyChoice(today), false, 0, dailyChoice(date("2027-01-03"))},
      {"across the year", dailyChoice(date("2027-01-01")), false, 0, dailyChoice(date("2026-12-31"))},
      {"six days back: nothing before", dailyChoice(date("2026-12-29")), false, 0, std::nullopt},
      {"six days back: the next day", dailyChoice(date("2026-12-29")), true, 0, dailyChoice(date("2026-12-30"))},
      {"301 open: no 302 yet", C{2, 301}, true, 0, std::nullopt},
      {"301 completed: 302", C{2, 301}, true, 1, C{2, 302}},
      {"before 301: the pack's 300", C{2, 301}, false, 0, C{2, 300}},
      {"a pack's level is not a made one", C{2, 17}, true, 5, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(madeLevelStep(c.at, c.next, today, c.endlessDone), c.want);
  }
}

// A level made ahead is the very level made when it is asked for, and it is ready without waiting.
TEST(MadeLevels, ALevelMadeAheadIsTheLevelAskedFor) {
  test::EngineHarness h;
  MadeLevels& made = MadeLevels::of(*h.engine);
  const play::LevelChoice ahead{4, 377}, daily = dailyChoice(date("2027-01-09"));
  made.prepare(ahead);
  made.prepare(ahead);  // asked twice, made once
  const std::optional<std::string> text = made.text(ahead);
  ASSERT_TRUE(text);
  EXPECT_TRUE(made.ready(ahead));
  EXPECT_EQ(text, made.text(ahead));
  EXPECT_FALSE(made.text({4, 300})) << "a shipped level is not made";
  EXPECT_FALSE(made.text({kDailyPack, 20270230})) << "no such date";
  const std::optional<std::string> day = made.text(daily);
  ASSERT_TRUE(day);
  EXPECT_EQ(boardDimension(*day), 6) << "Saturday's board";
  const content::LineCheck check = content::checkLevelLine(*day, true);
  EXPECT_TRUE(check.ok && check.unique) << check.reason;
}

// The browser tests hold the browser build's levels of the day to a file: the file is what the desktop tool
// prints and what the game itself plays for those dates.
TEST(MadeLevels, TheBrowsersFixtureIsTheDesktopsLevelsOfTheDay) {
  const std::string fixture = test::sourceText("web/tests/daily_levels.txt");
  const test::RunResult tool = test::runTrottaway({"tool", "daily-level", "--date", "2027-01-04", "--days", "60"});
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(tool.out, fixture);
  test::EngineHarness h;
  std::string played;
  const std::int64_t first = daysSinceEpoch(date("2027-01-04"));
  for (int i = 0; i < 60; ++i)
    played += MadeLevels::of(*h.engine).text(dailyChoice(dateFromDays(first + i))).value_or("?") + "\n";
  EXPECT_EQ(played, fixture);
}

// The pixel of each cell of a level on the 540x1080 screen, as the play screen lays out a board of that side.
std::vector<Vec2> cellPixels(play::LevelChoice choice, const CalendarDate& today) {
  test::EngineHarness h;
  h.open("Game3D", [&](Settings& s) {
    s.SelectedPack = choice.pack;
    s.SelectedLevel = choice.level;
    s.todayOverride = today;
  });
  h.frames(1);
  std::vector<Vec2> out;
  const Grid grid = GameControl::control->board().grid;
  for (int k = 0; k < grid.cells; ++k) out.push_back(*h.engine->worldToScreen(grid.cellCenter(k)));
  return out;
}

std::string touchLine(int frame, const char* phase, Vec2 p) {
  return "at " + std::to_string(frame) + " touch " + phase + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
         "\n";
}

// A run of the program from the pack list into the level of the day, a drag along its solution, Continue, and
// the list again; with its save and the scene at the end.
struct DailyRun {
  Json save, scene;
  std::string line;  // the level played
  const Json* object(const std::string& name) const { return test::dumpedObject(scene, name); }
  std::string text(const std::string& name) const { return test::dumpedShows(scene, name); }
  std::string image(const std::string& name) const { return test::dumpedShows(scene, name, "image"); }
};

DailyRun playTheDay(const test::TempDir& dir, const char* today) {
  DailyRun run;
  const test::RunResult level = test::runTrottaway({"tool", "daily-level", "--date", today});
  EXPECT_EQ(level.status, 0) << level.err;
  run.line = level.out.substr(0, level.out.find('\n'));
  const int n = boardDimension(run.line);
  const std::vector<int> cells = solutionCells(run.line.substr(0, static_cast<std::size_t>(n) * n));
  const std::vector<Vec2> px = cellPixels(dailyChoice(date(today)), date(today));
  std::string script = "at 3 call ShowSelectPackUI\nat 6 click DailyButton\n";
  int frame = 60;
  script += touchLine(frame++, "began", px[static_cast<std::size_t>(cells[0])]);
  for (std::size_t i = 1; i < cells.size(); ++i)
    script += touchLine(frame++, "moved", px[static_cast<std::size_t>(cells[i])]);
  script += touchLine(frame, "ended", px[static_cast<std::size_t>(cells.back())]);
  script += "at 420 click ContinueButton\n";
  std::ofstream(dir.path() + "/script.txt") << script;
  const test::RunResult r = test::runTrottaway({"--headless", "--scene", "Start", "--data-dir", dir.path() + "/data",
                                                "--seed", "1", "--ads", "off", "--set", std::string("Today=") + today,
                                                "--frames", "500", "--input", dir.path() + "/script.txt", "--dump",
                                                dir.path() + "/scene.json"});
  EXPECT_EQ(r.status, 0) << r.err;
  const test::RunResult shown = test::runTrottaway({"save", "show", "--data-dir", dir.path() + "/data"});
  if (shown.status == 0) run.save = Json::parse(shown.out);
  run.scene = Json::parse(test::readText(dir.path() + "/scene.json"));
  return run;
}

// The Daily entry opens today's level, a drag solves it, the save keeps the date, Continue goes back to the list
// with the streak on it; the next day's level solved makes a streak of 2.
TEST(DailyProgram, TheLevelOfTheDayIsSavedByDateAndTheStreakGrows) {
  test::TempDir dir;
  const DailyRun monday = playTheDay(dir, "2027-01-04");
  EXPECT_EQ(monday.save["DailyDone"], Json::array({20270104}));
  EXPECT_EQ(monday.scene["scene"], "Start");
  EXPECT_EQ(monday.text("DailyStreakText"), "Streak 1 · Best 1");
  EXPECT_EQ(monday.save["LevelDataPractice"][0], 0) << "the day's level is no pack's level";

  const DailyRun tuesday = playTheDay(dir, "2027-01-05");
  EXPECT_NE(tuesday.line, monday.line);
  EXPECT_EQ(tuesday.save["DailyDone"], Json::array({20270104, 20270105}));
  EXPECT_EQ(tuesday.text("DailyStreakText"), "Streak 2 · Best 2");
  EXPECT_EQ(tuesday.text("DailyDayOfMonth"), "5");
  // The last seven days, today last: the two completed ones show the completed face.
  EXPECT_EQ(tuesday.image("DailyDay0"), "EasyDoneBackground");
  EXPECT_EQ(tuesday.image("DailyDay1"), "EasyDoneBackground");
  EXPECT_EQ(tuesday.image("DailyDay2"), "EasyBackground");
  EXPECT_EQ(tuesday.text("DailyDayText6"), "30");
}

class EndlessPlay : public ::testing::Test {
 protected:
  test::EngineHarness h;
  void openGrid(bool lastCompleted) {
    h.open("Start", [&](Settings& s) {
      if (lastCompleted) s.LevelDataPractice.assign(kLevelsPerPack, 1);
    });
    h.frames(1);
    h.engine->callOperation("GoToSelectLevel", "1");
    h.frames(1);
  }
  std::string text(const std::string& name) {
    GameObject* o = h.engine->find(name);
    auto* t = o ? o->getComponent<UIText>() : nullptr;
    return t ? t->text : "";
  }
  // Solves the open board by the arrow keys along the stored solution.
  void solveByKeys() {
    const GameControl& gc = *GameControl::control;
    const int n = gc.Dimension;
    const std::vector<int> cells = solutionCells(gc.CurrentLevelData);
    for (std::size_t i = 1; i < cells.size(); ++i) {
      const int d = cells[i] - cells[i - 1];
      const Key key = d == 1 ? Key::Right : d == -1 ? Key::Left : d == n ? Key::Down : Key::Up;
      h.frames(1, [&] { h.engine->input.keysPressed = {key}; });
    }
    h.frames(2);
  }
};

// Level 301 from More: made on the device, unique, no turned or shifted copy of a shipped level; completing it
// counts one endless level for the pack, shown on the grid, and More then opens 302.
TEST_F(EndlessPlay, MoreOpensLevel301AfterThePacksLastLevel) {
  openGrid(true);
  EXPECT_EQ(text("EndlessCountText"), "Endless 0");
  EXPECT_EQ(text("MoreText"), "More");
  EXPECT_EQ(text("PageText"), "1/10") << "the 300-level pages are as they were";
  ASSERT_TRUE(h.engine->callOperation("OpenEndless"));
  h.frames(30);
  ASSERT_TRUE(GameControl::control);
  EXPECT_EQ(h.settings().SelectedLevel, 301);
  EXPECT_EQ(GameControl::control->Titletext->text, "L301");
  const std::string level = GameControl::control->CurrentLevelData;
  const content::LineCheck check = content::checkLevelLine(level, true);
  EXPECT_TRUE(check.ok && check.unique) << check.reason;
  std::vector<std::string> packs;
  for (int pack = 1; pack <= kPackCount; ++pack)
    packs.push_back(test::sourceText("resources/levels/" + packResourceName(pack) + ".txt"));
  const auto shipped = content::ShippedLevels::fromTexts(std::vector<std::string_view>(packs.begin(), packs.end()));
  const content::ParsedLevel parsed = content::parseLevel(level);
  ASSERT_TRUE(parsed.level) << parsed.error;
  EXPECT_FALSE(shipped.contains(content::canonicalKey(*parsed.level)));

  solveByKeys();
  h.frames(400);
  EXPECT_EQ(h.settings().endlessDone[0], 1);
  EXPECT_EQ(h.settings().LevelDataPractice[0], 1) << "the pack's levels are untouched";
  h.engine->callOperation("Back");
  h.frames(60);
  EXPECT_EQ(text("EndlessCountText"), "Endless 1");
  ASSERT_TRUE(h.engine->callOperation("OpenEndless"));
  h.frames(5);
  EXPECT_EQ(h.settings().SelectedLevel, 302);
}

TEST_F(EndlessPlay, MoreWaitsForThePacksLastLevel) {
  openGrid(false);
  GameObject* more = h.engine->find("MoreButton");
  ASSERT_NE(more, nullptr);
  const UIButton* button = more->getComponent<UIButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  h.engine->callOperation("OpenEndless");
  h.frames(5);
  EXPECT_FALSE(GameControl::control) << "no level opened";
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Auto-solve works on the level of the day as on any level: it draws the solution, charges one hint at the end
// and completes the day.
TEST(DailyPlay, AutoSolveCompletesTheDayAndChargesOneHint) {
  test::EngineHarness h;
  const CalendarDate day = date("2027-01-06");
  h.open("Game3D", [&](Settings& s) {
    s.SelectedPack = kDailyPack;
    s.SelectedLevel = dateNumber(day);
    s.todayOverride = day;
  });
  h.frames(30);
  ASSERT_TRUE(GameControl::control);
  EXPECT_EQ(GameControl::control->Dimension, 5) << "Wednesday's board";
  EXPECT_EQ(GameControl::control->Dimensiontext->text, "Daily");
  const int hints = h.settings().hints;
  GameControl::control->AutoSolving();
  h.frames(240);
  EXPECT_EQ(h.settings().hints, hints - 1);
  EXPECT_EQ(h.settings().dailyDone, std::vector<int32_t>{dateNumber(day)});
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// On a made level, Next and Previous show faded where they lead nowhere: today's level has no next day, the
// seventh day back no earlier one; a day in between takes both.
TEST(DailyPlay, StepsThatLeadNowhereShowFaded) {
  struct Case {
    const char* day;
    bool next, previous;  // each takes taps
  } const cases[] = {{"2027-01-10", false, true}, {"2027-01-04", true, false}, {"2027-01-07", true, true}};
  for (const Case& c : cases) {
    test::EngineHarness h;
    h.open("Game3D", [&](Settings& s) {
      s.SelectedPack = kDailyPack;
      s.SelectedLevel = dateNumber(date(c.day));
      s.todayOverride = date("2027-01-10");
    });
    h.frames(5);
    auto takesTaps = [&](const char* name) { return h.engine->findAny(name)->component<UIButton>().interactable; };
    EXPECT_EQ(takesTaps("NextButton"), c.next) << c.day;
    EXPECT_EQ(takesTaps("PreviousButton"), c.previous) << c.day;
  }
}

}  // namespace
}  // namespace tw
