// From the completion (or the start of a solving replay) until the next level opens, nothing gives the board
// back: the hint, auto-solve and add-hint buttons do nothing, a popup's close (or the back key) keeps the board
// blocked, the bus or the replay runs to its end and the celebration counts every cell. A level with no board
// offers no hint and no solving.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "game/game_control.h"
#include "harness.h"
#include "rules/save_record.h"

namespace tw {
namespace {

bool shown(Engine& e, const std::string& name) {
  GameObject* o = e.find(name);
  return o && o->activeInHierarchy();
}

int cellCount(const std::string& level) {
  const int n = boardDimension(level);
  int cells = 0;
  for (char c : level.substr(0, static_cast<std::size_t>(n) * n)) cells += c != '#';
  return cells;
}

struct Finishing : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h;
  GameControl* gc = nullptr;
  std::string level;
  int n = 0;

  void open(int pack, int lvl, int hints, const std::string& ads = "off") {
    h = std::make_unique<test::EngineHarness>(540, 1080, ads);
    h->open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = lvl;
      s.hints = hints;
      s.pickups = 0;
    });
    h->frames(2);
    gc = GameControl::control.get();
    ASSERT_NE(gc, nullptr);
    level = test::packLine(pack, lvl);
    n = boardDimension(level);
  }
  Engine& e() { return *h->engine; }
  Settings& s() { return h->settings(); }
  std::vector<int> solution() { return solutionCells(level.substr(0, static_cast<std::size_t>(n) * n)); }
  void drag() {
    auto cells = solution();
    for (std::size_t i = 0; i < cells.size(); ++i)
      h->touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
    h->touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells.back()));
  }
  // A tap on a widget when it shows; a popup button that does not show is run by its operation, as a stale
  // popup's button (or a script's `call`) would run it.
  void tap(const std::string& name) {
    if (GameObject* o = e().find(name)) {
      BackendAccess::uiClickAt(e(), e().screenRectOf(*o).center());
    } else {
      e().callOperation(name);
    }
    h->frames(1);
  }
  void escape() {
    h->frames(1, [&] { e().input.keysPressed = {Key::Escape}; });
  }
  // Taps on the bus and on cells along the path: each would cut the path if the board took it.
  void touchTheBoard() {
    if (GameObject* bus = e().findWithTag("start")) {
      h->touchWorld(TouchPhase::Began, bus->position);
      h->touchWorld(TouchPhase::Ended, bus->position);
    }
    auto cells = solution();
    for (std::size_t i : {std::size_t{1}, cells.size() / 2}) {
      h->touchWorld(TouchPhase::Began, Grid::square(n).cellCenter(cells[i]));
      h->touchWorld(TouchPhase::Moved, Grid::square(n).cellCenter(cells[i + 1]));
      h->touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells[i + 1]));
    }
  }
  bool anyQuestionShown() {
    for (const char* popup : {"Msg_UseHints", "Msg_WatchVideo", "Msg_AutoSolving"})
      if (shown(e(), popup)) return true;
    return false;
  }
  void expectCompletedOnce(int hints) {
    h->frames(900);
    EXPECT_TRUE(shown(e(), "Msg_LevelCompleted"));
    EXPECT_EQ(gc->board().path, solution());
    EXPECT_EQ(s().pickups, cellCount(level) - 1);
    EXPECT_EQ(s().hints, hints);
    CorvaleData saved = loadSaveFile(savePath(h->data.path())).record;
    EXPECT_EQ(saved.pickups, cellCount(level) - 1);
    EXPECT_EQ(saved.hints, hints);
    EXPECT_EQ((*s().progressOf(s().SelectedPack))[s().SelectedLevel - 1], 1);
  }
};

// What a player may tap while the level finishes; none of it may spend, open or unblock anything.
struct Interference {
  const char* what;
  std::vector<const char*> taps;
};
const Interference kInterferences[] = {
    {"bulb, then its close", {"HintButton", "UseHintsClose"}},
    {"bulb, then spend", {"HintButton", "UseHintButton"}},
    {"solve button, then yes", {"AutoSolvingButton", "AutoSolvingButtonYes"}},
    {"solve button, then its close", {"AutoSolvingButton", "AutoSolvingClose"}},
    {"plus, then watch", {"ClickAddHint", "WatchVideoButton"}},
    {"plus, then its close", {"ClickAddHint", "WatchVideoClose"}},
};

void interfere(Finishing& f, const Interference& c) {
  for (const char* name : c.taps) {
    f.tap(name);
    EXPECT_FALSE(f.anyQuestionShown()) << "after " << name;
    EXPECT_TRUE(f.gc->isStop) << "after " << name;
  }
  // The bus run keeps the path whole; a replay only lengthens it along the solution.
  const std::vector<int> before = f.gc->board().path;
  f.touchTheBoard();
  const std::vector<int>& after = f.gc->board().path;
  const std::vector<int> solution = f.solution();
  ASSERT_GE(after.size(), before.size()) << "a tap cut the path";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "a tap cut the path";
  EXPECT_TRUE(std::equal(after.begin(), after.end(), solution.begin())) << "the path left the solution";
}

TEST_F(Finishing, DuringTheBusRunNothingReopensTheBoardAndTheCelebrationCountsEveryCell) {
  for (const Interference& c : kInterferences) {
    SCOPED_TRACE(c.what);
    open(5, 1, 3);
    drag();
    h->frames(20);  // the bus is on its way
    ASSERT_TRUE(gc->finishing());
    ASSERT_FALSE(shown(e(), "Msg_LevelCompleted"));
    interfere(*this, c);
    expectCompletedOnce(3);
  }
}

TEST_F(Finishing, DuringTheSolvingReplayNothingReopensTheBoardAndTheLevelCompletes) {
  for (const Interference& c : kInterferences) {
    SCOPED_TRACE(c.what);
    open(5, 1, 3);
    tap("AutoSolvingButton");
    tap("AutoSolvingButtonYes");
    ASSERT_EQ(s().hints, 3);  // charged when the replay completes the level
    h->frames(10);            // a few cells into the replay
    ASSERT_TRUE(gc->finishing());
    ASSERT_LT(gc->board().path.size(), solution().size());
    interfere(*this, c);
    expectCompletedOnce(2);
  }
}

TEST_F(Finishing, TheButtonsWithNothingToOfferShowDimmedOnceTheLevelFinishes) {
  open(1, 1, 3, "sim");
  h->frames(120);  // a video is ready, so the plus shows
  auto takesTaps = [&](const char* name) { return e().findAny(name)->component<UIButton>().interactable; };
  for (const char* name : {"HintButton", "AutoSolvingButton", "PlusHint"}) EXPECT_TRUE(takesTaps(name)) << name;
  drag();
  h->frames(2);
  for (const char* name : {"HintButton", "AutoSolvingButton", "PlusHint"}) {
    EXPECT_FALSE(takesTaps(name)) << name;
    EXPECT_LT(e().findAny(name)->component<UIImage>().color.a, 1.0f) << name;
  }
  EXPECT_TRUE(takesTaps("BackButton"));
  EXPECT_TRUE(takesTaps("RestartButton"));
}

// The solve question opened in the very frame the path covers the board: the level completes in that frame,
// so the question is already open once the level finishes. Its buttons and the back key close it, nothing more.
TEST_F(Finishing, AQuestionAlreadyOpenIsClosedWithoutEffect) {
  struct Case {
    const char* what;
    std::function<void(Finishing&)> close;
  };
  const Case cases[] = {
      {"yes", [](Finishing& f) { f.tap("AutoSolvingButtonYes"); }},
      {"close", [](Finishing& f) { f.tap("AutoSolvingClose"); }},
      {"back key", [](Finishing& f) { f.escape(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(5, 1, 3);
    auto cells = solution();
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
      h->touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
    auto last = e().worldToScreen(Grid::square(n).cellCenter(cells.back()));
    h->frames(1, [&] { e().input.touches = {{0, *last, TouchPhase::Moved}}; });
    h->frames(1, [&] { e().callOperation("AutoSolvingCheck"); });
    ASSERT_TRUE(gc->finishing());
    ASSERT_TRUE(shown(e(), "Msg_AutoSolving"));
    c.close(*this);
    EXPECT_FALSE(shown(e(), "Msg_AutoSolving"));
    EXPECT_TRUE(gc->isStop);
    EXPECT_EQ(e().sceneName(), "Game3D");
    EXPECT_EQ(GameControl::control.get(), gc) << "the back key closed the question and did not leave";
    touchTheBoard();
    expectCompletedOnce(3);
  }
}

// While the level is still played, a popup's close gives the board back as before.
TEST_F(Finishing, BeforeTheCompletionAPopupsCloseGivesTheBoardBack) {
  open(5, 1, 3);
  tap("HintButton");
  ASSERT_TRUE(shown(e(), "Msg_UseHints"));
  ASSERT_TRUE(gc->isStop);
  escape();
  EXPECT_FALSE(shown(e(), "Msg_UseHints"));
  EXPECT_FALSE(gc->isStop);
  EXPECT_FALSE(gc->finishing());
  drag();
  expectCompletedOnce(3);
}

// The program as a player runs it: Hard level 1 solved by drag, then the bulb, its close and a tap on the bus
// while the bus drives; and the bulb during a solving replay.
TEST(FinishingProgram, TheBulbDuringTheBusRunAndDuringAReplayChangesNothing) {
  const std::string level = test::packLine(5, 1);
  const int n = boardDimension(level);
  const auto cells = solutionCells(level.substr(0, static_cast<std::size_t>(n) * n));
  // 540x1080 with a 6x6 board: 90 pixels a cell, the board centred on the screen.
  auto pixel = [n](int cell) {
    Vec3 c = Grid::square(n).cellCenter(cell);
    return std::to_string(270 + 90 * c.x) + " " + std::to_string(540 - 90 * c.y);
  };
  struct Case {
    const char* what;
    std::string script;
    int hints;
  };
  std::string dragScript;
  int frame = 60;
  for (std::size_t i = 0; i < cells.size(); ++i)
    dragScript += "at " + std::to_string(frame++) + " touch " + (i == 0 ? "began " : "moved ") + pixel(cells[i]) + "\n";
  dragScript += "at " + std::to_string(frame) + " touch ended " + pixel(cells.back()) + "\n";
  // About a second into its run the bus drives between the fifth and the sixth cell: the taps land on it and
  // on the cells ahead of it. The bulb opens nothing now, so its close runs by its operation.
  std::string busTaps = "at 150 click HintButton\nat 153 call UseHintsClose\n";
  for (int k = 0; k < 4; ++k) {
    const std::string at = pixel(cells[static_cast<std::size_t>(5 + k)]);
    busTaps += "at " + std::to_string(156 + 2 * k) + " touch began " + at + "\nat " + std::to_string(157 + 2 * k) +
               " touch ended " + at + "\n";
  }
  const std::string replay =
      "at 60 click AutoSolvingButton\nat 62 click AutoSolvingButtonYes\nat 80 click HintButton\n"
      "at 83 call UseHintButton\nat 86 touch began " +
      pixel(cells[1]) + "\nat 87 touch ended " + pixel(cells[1]) + "\n";
  const Case cases[] = {{"bus run", dragScript + busTaps, 3}, {"replay", replay, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir d;
    std::ofstream(d.path() + "/script.txt") << c.script;
    auto r = test::runTrottaway({"--headless", "--scene", "Game3D", "--set", "SelectedPack=5", "--set",
                                 "SelectedLevel=1", "--seed", "5", "--ads", "off", "--data-dir", d.path(), "--frames",
                                 "700", "--input", d.path() + "/script.txt", "--dump", d.path() + "/scene.json"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto save = nlohmann::json::parse(test::runTrottaway({"save", "show", "--data-dir", d.path()}).out);
    EXPECT_EQ(save["pickups"], static_cast<int>(cells.size()) - 1);
    EXPECT_EQ(save["hints"], c.hints);
    EXPECT_EQ(save["LevelDataHard"][0], 1);
    EXPECT_EQ(save["LevelDataHard"][1], 0);
    bool celebrated = false;
    const auto scene = nlohmann::json::parse(test::readText(d.path() + "/scene.json"));
    for (auto& o : scene["objects"])
      if (o["name"] == "Msg_LevelCompleted") celebrated = o["activeInHierarchy"].get<bool>();
    EXPECT_TRUE(celebrated);
  }
}

// A level the play screen cannot build offers no hint and no solving, and its buttons show dimmed.
TEST(NoBoard, TheHintAndSolveButtonsDoNothingWhereTheLevelIsMissing) {
  test::TempDir pack;
  std::ofstream(pack.path() + "/Corvale_Levels_Practice.txt") << "ABCDHGFEIJKL#OAM\n";  // two starts
  test::EngineHarness h(540, 1080, "off", {pack.path()});
  h.open("Game3D", [](Settings& s) { s.hints = 3; });
  h.frames(2);
  Engine& e = *h.engine;
  ASSERT_NE(e.find("LevelMissingText"), nullptr);
  for (const char* name : {"HintButton", "AutoSolvingButton"}) {
    BackendAccess::uiClickAt(e, e.screenRectOf(*e.find(name)).center());
    EXPECT_FALSE(e.findAny(name)->component<UIButton>().interactable) << name;
  }
  for (const char* op : {"ShowHintCheck", "UseLineHint", "AutoSolvingCheck", "AutoSolving"})
    ASSERT_TRUE(e.callOperation(op)) << op;
  h.frames(3);
  for (const char* popup : {"Msg_UseHints", "Msg_WatchVideo", "Msg_AutoSolving", "Msg_NoDiamond", "Msg_NoVideo"})
    EXPECT_FALSE(shown(e, popup)) << popup;
  EXPECT_EQ(e.findAny("ObjectHintLine"), nullptr);
  EXPECT_EQ(h.settings().hints, 3);
  EXPECT_FALSE(GameControl::control->isStop);
  // The bottom bar still takes the player elsewhere.
  BackendAccess::uiClickAt(e, e.screenRectOf(*e.find("NextButton")).center());
  h.frames(2);
  EXPECT_EQ(h.settings().SelectedLevel, 2);
}

}  // namespace
}  // namespace tw
