// Hints and auto-solving as the player pays for them: one price per hint line, and a solved level that counts
// like one the player drew.
#include <gtest/gtest.h>

#include "cli_helpers.h"
#include "game/game_control.h"
#include "harness.h"
#include "rules/save_record.h"

namespace tw {
namespace {

struct Paid : ::testing::Test {
  test::EngineHarness h;
  GameControl* gc = nullptr;
  void open(int pack, int level, int hints, int pickups = 0) {
    h.open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = level;
      s.hints = hints;
      s.pickups = pickups;
    });
    h.frames(2);
    gc = GameControl::control.get();
    ASSERT_NE(gc, nullptr);
  }
  Engine& e() { return *h.engine; }
  Settings& s() { return h.settings(); }
  int hintLines() {
    int n = 0;
    for (GameObject* o : e().liveObjects()) n += o->name == "ObjectHintLine";
    return n;
  }
  // The hint through its popup, as the player asks for it.
  void askForHint() {
    e().callOperation("ShowHintCheck");
    h.frames(1);
    if (GameObject* yes = e().find("UseHintButton")) {
      BackendAccess::uiClickAt(e(), e().screenRectOf(*yes).center());
      h.frames(1);
    }
  }
  void drag(const std::string& level) {
    int n = boardDimension(level);
    auto cells = solutionCells(level.substr(0, n * n));
    for (std::size_t i = 0; i < cells.size(); ++i)
      h.touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
    h.touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells.back()));
  }
};

TEST_F(Paid, ASecondHintOnTheSameLevelCostsNothingAndCompletionRemovesTheLine) {
  open(3, 1, 3);
  askForHint();
  EXPECT_EQ(s().hints, 2);
  EXPECT_EQ(hintLines(), 1);
  askForHint();  // the line is shown: no popup, no price
  EXPECT_EQ(e().find("Msg_UseHints"), nullptr);
  EXPECT_FALSE(gc->isStop);
  e().callOperation("UseLineHint");
  h.frames(1);
  EXPECT_EQ(s().hints, 2);
  EXPECT_EQ(hintLines(), 1);
  EXPECT_EQ(loadSaveFile(savePath(h.data.path())).record.hints, 2);

  drag(test::packLine(3, 1));
  h.frames(600);
  EXPECT_EQ(hintLines(), 0);
  EXPECT_NE(e().find("Msg_LevelCompleted"), nullptr);
}

TEST_F(Paid, AutoSolvingAOneStrokeLevelCompletesItLikeTheDrawnPath) {
  const std::string level = test::packLine(2, 1);
  int cells = 0;
  for (char c : level) cells += c != '#' && c != '\r';
  open(2, 1, 3, 10);
  e().callOperation("AutoSolvingCheck");
  h.frames(1);
  GameObject* yes = e().find("AutoSolvingButtonYes");
  ASSERT_NE(yes, nullptr);
  BackendAccess::uiClickAt(e(), e().screenRectOf(*yes).center());
  h.frames(1);
  EXPECT_EQ(s().hints, 3);  // charged only once the replay has completed the level
  h.frames(600);
  EXPECT_EQ(s().hints, 2);
  EXPECT_EQ(gc->board().path, solutionCells(level));
  EXPECT_EQ(s().pickups, 10 + cells - 1);
  EXPECT_EQ(s().LevelDataEntrance[0], 1);
  EXPECT_EQ(s().LevelDataEntrance[1], 0);
  EXPECT_NE(e().find("Msg_LevelCompleted"), nullptr);
  CorvaleData saved = loadSaveFile(savePath(h.data.path())).record;
  EXPECT_EQ(saved.hints, 2);
  EXPECT_EQ(saved.pickups, 10 + cells - 1);
  EXPECT_EQ(saved.LevelDataEntrance[1], 0);

  // The next level opens and is played by drag as any other.
  e().callOperation("NextLevelCompleted");
  h.frames(2);
  ASSERT_EQ(s().SelectedLevel, 2);
  gc = GameControl::control.get();
  drag(test::packLine(2, 2));
  h.frames(2);
  EXPECT_EQ(s().LevelDataEntrance[1], 1);
  EXPECT_EQ(s().LevelDataEntrance[2], 0);
}

TEST_F(Paid, AutoSolvingWithoutAHintSolvesNothing) {
  open(2, 1, 0);
  e().callOperation("AutoSolving");
  h.frames(120);
  EXPECT_EQ(s().hints, 0);
  EXPECT_TRUE(gc->board().path.empty());
  EXPECT_EQ(s().LevelDataEntrance[0], 0);
}

// A path the player had started is replaced by the solution, and nothing the player does meanwhile breaks it.
TEST_F(Paid, AutoSolvingOverAStartedPathIgnoresTheFingerUntilDone) {
  const std::string level = test::packLine(3, 1);
  open(3, 1, 1);
  auto cells = solutionCells(level);
  h.touchWorld(TouchPhase::Began, Grid::square(5).cellCenter(cells[0]));
  h.touchWorld(TouchPhase::Moved, Grid::square(5).cellCenter(cells[1]));
  h.touchWorld(TouchPhase::Ended, Grid::square(5).cellCenter(cells[1]));
  e().callOperation("AutoSolving");
  for (int i = 0; i < 5; ++i) h.touchWorld(TouchPhase::Began, Grid::square(5).cellCenter(cells[0]));
  h.frames(600);
  EXPECT_EQ(s().hints, 0);
  EXPECT_EQ(s().LevelDataEasy[0], 1);
  EXPECT_EQ(s().pickups, static_cast<int>(cells.size()) - 1);
}

}  // namespace
}  // namespace tw
