// Play screen: board layout from level text, camera fit, path drawing rules, completion and the bus run.
#include <gtest/gtest.h>

#include <fstream>

#include "rules/board.h"
#include "rules/grid.h"
#include "game/game_control.h"
#include "harness.h"

namespace tw {
namespace {

// A snake through an n x n board, row by row, with the last `holes` cells of the snake made holes.
std::string snakeLevel(int n, int holes = 0) {
  // Every cell starts as a hole and letters overwrite them in path order. For n = 5 the sixth
  // letter, F, lands at index 9, because odd rows run right to left. Past 26 cells the characters
  // continue after Z in ASCII, so a 6 x 6 board with 3 holes ends at 'a', and its holes are
  // indices 30 to 32.
  std::string s(n * n, '#');
  int k = 0, total = n * n - holes;
  for (int r = 0; r < n; ++r)
    for (int i = 0; i < n; ++i) {
      int c = r % 2 == 0 ? i : n - 1 - i;
      if (k < total) s[r * n + c] = static_cast<char>('A' + k++);
    }
  return s;
}

// Opens the play screen on level text written by the test and drives it with touches on cells.
// Cells are named by index, counted row by row from the top left with holes included.
class GameFixture : public ::testing::Test {
 protected:
  // Writes the Practice pack text and opens level `level` of pack `pack`.
  void openLevel(const std::vector<std::string>& lines, int level, int pack = 1, int width = 540, int height = 1080) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // harness is given the folder. The text goes to the Practice pack whatever pack is opened.
    std::ofstream(packs.path() + "/Corvale_Levels_Practice.txt") << join(lines);
    h = std::make_unique<test::EngineHarness>(width, height, "off", std::vector<std::string>{packs.path()});
    h->open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = level;
    });
    h->frames(1);
    gc = GameControl::control.get();
    ASSERT_NE(gc, nullptr);
  }
  static std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (auto& l : lines) out += l + "\n";
    return out;
  }
  Vec3 cell(int index) const { return Grid::square(gc->Dimension).cellCenter(index); }
  void press(int index) { h->touchWorld(TouchPhase::Began, cell(index)); }
  void move(int index) { h->touchWorld(TouchPhase::Moved, cell(index)); }
  void release(int index) { h->touchWorld(TouchPhase::Ended, cell(index)); }
  // The path as cell indices.
  std::vector<int> path() const {
    std::vector<int> out;
    for (auto& p : gc->pointsList) out.push_back(gc->GetNumberByposition(p));
    return out;
  }
  // Needs at least one cell, and leaves the finger down, so a later move continues the same stroke
  // until release.
  void drag(const std::vector<int>& cells) {
    press(cells.front());
    for (std::size_t i = 1; i < cells.size(); ++i) move(cells[i]);
  }
  int markers() const { return static_cast<int>(h->engine->findAllWithTag("dot").size()); }

  // Declared before the harness so that it is destroyed after it: the pack folder outlives the
  // engine that was given it.
  test::TempDir packs;
  std::unique_ptr<test::EngineHarness> h;
  GameControl* gc = nullptr;
};

TEST_F(GameFixture, FiveByFiveBoardIsCentredWithOneObjectPerCell) {
  openLevel({snakeLevel(5)}, 1);
  EXPECT_EQ(gc->Dimension, 5);
  // Cells are one unit wide and centred on the origin, so the first column is at -(5 - 1) / 2 =
  // -2. StartPositionZ is the top row's height, which is y in the positions below.
  EXPECT_FLOAT_EQ(gc->StartPositionX, -2);
  EXPECT_FLOAT_EQ(gc->StartPositionZ, 2);
  EXPECT_EQ(gc->CurrentLevelDots, 25);
  EXPECT_EQ(h->engine->find("Dot0")->position, (Vec3{-2, 2, 0}));
  EXPECT_EQ(h->engine->find("Dot24")->position, (Vec3{2, -2, 0}));
  ASSERT_EQ(h->engine->findAllWithTag("start").size(), 1u);
  EXPECT_EQ(h->engine->findWithTag("start")->name, "Dot0");
  for (int i = 1; i < 25; ++i) {
    auto* sr = h->engine->find("Dot" + std::to_string(i))->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite.rfind("Child", 0), 0u) << i;
    EXPECT_FALSE(h->engine->resources.picturePath(sr->sprite).empty()) << sr->sprite;
  }
  EXPECT_EQ(gc->GetNumberByposition({1, 0, 0}), 13);  // row 2, column 3
}

TEST_F(GameFixture, HolesGetNoObjectButCountInTheIndex) {
  std::string level = snakeLevel(6, 3);
  openLevel({level}, 1);
  EXPECT_EQ(gc->CurrentLevelDots, 33);
  EXPECT_EQ(gc->SquareCount, 36);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(h->engine->find("Dot" + std::to_string(i)) != nullptr, level[i] != '#') << i;
}

TEST_F(GameFixture, TrailingCarriageReturnBuildsTheSameBoard) {
  // Nine cells plus the carriage return make ten characters, yet the dimension must stay 3. A, the
  // start, is at index 5.
  openLevel({"#E##DA#CB\r"}, 1);
  EXPECT_EQ(gc->Dimension, 3);
  EXPECT_EQ(gc->CurrentLevelDots, 5);
  EXPECT_EQ(h->engine->findWithTag("start")->name, "Dot5");
}

TEST_F(GameFixture, IntroMarkersPopOnEveryCellAfterAFifthOfASecond) {
  openLevel({"#E##DA#CB"}, 1);
  EXPECT_EQ(markers(), 0);
  // A fifth of a second is 12 frames; with the one from openLevel, 14 have run. The four holes get
  // no marker, which leaves 5.
  h->frames(13);
  EXPECT_EQ(markers(), 5);
}

TEST_F(GameFixture, MissingLevelShowsAMessageInsteadOfABoard) {
  struct Case {
    int pack, level;
  };
  // The pack text has three levels, counted from 1: level 4 is past the end and level 0 before the
  // start. Packs 7 and 0 lie outside 1 to 6.
  for (Case c : {Case{1, 4}, Case{1, 0}, Case{7, 1}, Case{0, 1}}) {
    openLevel({"ABCFEDGHI", "ABCFEDGHI", "ABCFEDGHI"}, c.level, c.pack);
    EXPECT_EQ(h->engine->find("Dot0"), nullptr);
    GameObject* msg = h->engine->find("LevelMissingText");
    ASSERT_NE(msg, nullptr) << c.pack << "/" << c.level;
    EXPECT_FALSE(msg->component<UIText>().text.empty());
    int lines = 0;
    for (auto& l : h->engine->log.lines()) lines += l.find("no board to show") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

TEST(CameraFit, OrthographicSizeFollowsTheScreenShape) {
  // The tall sizes are three times height over width, which keeps six units across: a 6 x 6 board
  // fills a width of 540 at 90 pixels a cell. The 1536 x 2048 screen is below the 1.55 limit and
  // gets four times the ratio, so eight units across.
  EXPECT_FLOAT_EQ(orthographicSizeFor(540, 1080), 6.0f);
  EXPECT_FLOAT_EQ(orthographicSizeFor(1080, 2160), 6.0f);
  EXPECT_NEAR(orthographicSizeFor(1536, 2048), 5.3333f, 1e-3);
  EXPECT_FLOAT_EQ(orthographicSizeFor(1000, 1550), 4.65f);  // exactly 1.55 counts as tall
}

TEST(BoardRules, RandomTablesPickByTheirBounds) {
  struct Case {
    float v;
    int color, picture, firework;
  };
  const Case cases[] = {{0.0f, 1, 1, 1},   {0.05f, 1, 2, 1},   {0.139f, 1, 3, 2},   {0.14f, 2, 3, 2},
                        {0.70f, 6, 15, 8}, {0.849f, 6, 17, 9}, {0.85f, 7, 18, 9},   {0.8999f, 7, 18, 9},
                        {0.9f, 7, 19, 10}, {0.95f, 7, 20, 10}, {0.9999f, 7, 20, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(startColorFrom(c.v), c.color) << c.v;
    EXPECT_EQ(cellPictureFrom(c.v), c.picture) << c.v;
    EXPECT_EQ(fireworkFrom(c.v), c.firework) << c.v;
  }
  EXPECT_EQ(lineColor(5), (Color{0.0f, 0.478f, 1.0f, 0.6f}));
}

TEST_F(GameFixture, PressingAnOrdinaryCellFirstDrawsNothing) {
  openLevel({"ABCFEDGHI"}, 1);
  press(4);
  move(3);
  EXPECT_EQ(gc->ObjectLine, nullptr);
  EXPECT_TRUE(gc->pointsList.empty());
}

TEST_F(GameFixture, PressOnTheBusStartsTheLineWithOnePointAndAMarker) {
  openLevel({"ABCFEDGHI"}, 1);
  h->frames(60);  // let the intro finish
  int before = markers();
  press(0);
  ASSERT_NE(gc->ObjectLine, nullptr);
  EXPECT_EQ(path(), std::vector<int>{0});
  EXPECT_EQ(gc->linerender->positionCount(), 1);
  EXPECT_EQ(markers(), before + 1);
  EXPECT_EQ(gc->linerender->startColor, lineColor(gc->randomColor));
  EXPECT_EQ(gc->linerender->endColor, lineColor(gc->randomColor));
}

// The pointer is followed cell by cell between frames: a jump to a diagonal cell passes its corner through the
// horizontal neighbour, so it is two steps, never one diagonal one; a hole and a cell beyond it add nothing.
TEST_F(GameFixture, AJumpIsFollowedCellByCellAndHolesAddNothing) {
  // Board: A B C / # E D / G F #  -- the solution is A B C D E F G.
  openLevel({"ABC#EDGF#"}, 1);
  press(0);
  move(4);  // diagonal: through the corner, by cell 1
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  h->touchWorld(TouchPhase::Moved, cell(4));  // resting on the end changes nothing
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  h->touchWorld(TouchPhase::Moved, Grid::square(3).cellCenter(3));  // over the hole
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  move(6);  // on from the hole: cell 6 is no neighbour of the end
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(gc->linerender->positionCount(), 3);
}

TEST_F(GameFixture, SteppingBackCutsThePath) {
  // 3x3 snake: cells 0 1 2 / 5 4 3 / 6 7 8 in path order A..I.
  openLevel({"ABCFEDGHI"}, 1);
  drag({0, 1, 2});
  move(1);
  EXPECT_EQ(path(), (std::vector<int>{0, 1}));
  move(4);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  // A path 0 1 2 5 4 whose end (4) neighbours 1: moving onto 1 cuts back to 0 1.
  move(1);
  move(2);
  move(5);
  move(4);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 2, 5, 4}));
  // Cell 1 is already on the path, so it is not added again: everything after it, here 2, 5 and 4,
  // is dropped, although 1 is not the cell just before the end.
  move(1);
  EXPECT_EQ(path(), (std::vector<int>{0, 1}));
  EXPECT_EQ(gc->linerender->positionCount(), 2);
}

TEST_F(GameFixture, NewPressOnThePathContinuesFromThatCellAndOnTheBusStartsOver) {
  openLevel({"ABCFEDGHI"}, 1);
  drag({0, 1, 2, 5});
  release(5);
  press(1);
  EXPECT_EQ(path(), (std::vector<int>{0, 1}));
  move(4);
  release(4);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  press(8);  // off the path: nothing changes until the finger reaches a neighbour of the end
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4}));
  move(3);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 4, 3}));
  release(3);
  press(0);
  EXPECT_EQ(path(), std::vector<int>{0});
}

TEST_F(GameFixture, BlockedInputChangesNothingUntilStartControl) {
  openLevel({"ABCFEDGHI"}, 1);
  drag({0, 1});
  gc->StopControl();
  move(2);
  EXPECT_EQ(path(), (std::vector<int>{0, 1}));
  gc->StartControl();
  move(2);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 2}));
}

TEST_F(GameFixture, MouseDrawsLikeTouch) {
  openLevel({"ABCFEDGHI"}, 1);
  Engine& e = *h->engine;
  auto at = [&](int i) { return *e.worldToScreen(cell(i)); };
  // Frames are stepped by hand here. The press flag is set for the first frame only, and the last
  // frame moves to cell 2, a legal neighbour, after the button went up, so it must not be added.
  e.input.beginFrame();
  e.input.mousePosition = at(0);
  e.input.mouseDown[0] = e.input.mouseHeld[0] = true;
  e.step();
  e.input.beginFrame();
  e.input.mousePosition = at(1);
  e.step();
  e.input.beginFrame();
  e.input.mouseUp[0] = true;
  e.step();
  e.input.beginFrame();
  e.input.mousePosition = at(2);
  e.step();
  EXPECT_EQ(path(), (std::vector<int>{0, 1}));
}

TEST_F(GameFixture, CoveringTheBoardCompletesOnceOpensTheNextLevelAndSaves) {
  openLevel({"ABCFEDGHI"}, 1);
  drag({0, 1, 2, 5, 4, 3, 6, 7, 8});
  EXPECT_FALSE(gc->isStop);
  h->frames(1);
  EXPECT_TRUE(gc->isStop);
  auto& s = h->settings();
  EXPECT_EQ(s.LevelDataPractice[0], 1);
  EXPECT_EQ(s.LevelDataPractice[1], 0);
  EXPECT_EQ(s.LevelDataPractice[2], -1);
  auto saved = loadSaveFile(savePath(h->data.path()));
  ASSERT_EQ(saved.status, SaveLoadStatus::Loaded);
  EXPECT_EQ(saved.record.LevelDataPractice[0], 1);
  EXPECT_EQ(saved.record.LevelDataPractice[1], 0);
  EXPECT_EQ(saved.record.LevelDataEntrance[0], 0);  // other packs untouched
  move(7);                                          // input is blocked from now on
  EXPECT_EQ(path().size(), 9u);
}

// One move event that reaches the last cell and runs on over the path (here through a corner, by the last cell,
// onto the path's cell above it): the move that covers the board is the last one taken, so the level completes.
TEST_F(GameFixture, AFlingThatCoversTheBoardAndRunsOnStillCompletes) {
  openLevel({"ABCFEDGHI"}, 1);
  drag({0, 1, 2, 5, 4, 3, 6, 7});
  move(5);
  EXPECT_EQ(path(), (std::vector<int>{0, 1, 2, 5, 4, 3, 6, 7, 8}));
  h->frames(1);
  EXPECT_TRUE(gc->isStop);
  EXPECT_EQ(h->settings().LevelDataPractice[0], 1);
}

TEST_F(GameFixture, TheBusCollectsEveryCellButTheStartThenTheMessageShows) {
  openLevel({snakeLevel(5)}, 1);
  h->settings().pickups = 57;
  std::vector<int> order;
  for (int i : solutionCells(gc->CurrentLevelData)) order.push_back(i);
  drag(order);
  h->frames(1);  // completion
  // Both waits below give up after 600 frames, ten seconds, so a stuck run fails the checks
  // instead of hanging.
  long start = h->engine->frameCount;
  GameObject* msg = h->engine->findAny("Msg_LevelCompleted");
  while (h->engine->find("Dot24") && h->engine->frameCount - start < 600) h->frames(1);
  long runFrames = h->engine->frameCount - start;
  // At five cells a second 24 cells take 4.8 seconds, or 288 frames. The start cell gives no
  // pickup, so 57 grows to 81.
  EXPECT_NEAR(runFrames / 60.0, 24 / 5.0, 0.1);  // 5 cells a second
  EXPECT_EQ(h->settings().pickups, 57 + 24);
  EXPECT_EQ(gc->Pickups->text, "81");
  long reached = h->engine->frameCount;
  while (!msg->activeSelf() && h->engine->frameCount - reached < 600) h->frames(1);
  EXPECT_NEAR((h->engine->frameCount - reached) / 60.0, 0.8, 0.05);
  EXPECT_EQ(h->engine->findWithTag("start"), nullptr);
  EXPECT_TRUE(h->engine->findAllWithTag("dot").empty());
  EXPECT_FALSE(h->engine->mainCamera()->orthographic);
  GameObject* fw = h->engine->find("Firework");
  ASSERT_NE(fw, nullptr);
  EXPECT_EQ(fw->position, (Vec3{0, 5, -5}));
  EXPECT_EQ(fw->component<ParticleRenderer>().material.name.rfind("firework", 0), 0u);
  auto saved = loadSaveFile(savePath(h->data.path()));
  EXPECT_EQ(saved.record.pickups, 81);
}

TEST_F(GameFixture, CompletionKeepsLaterProgressAndOpensNothingAfterTheLastLevel) {
  std::vector<std::string> lines(300, "ABCFEDGHI");
  openLevel(lines, 300);
  drag({0, 1, 2, 5, 4, 3, 6, 7, 8});
  h->frames(1);
  // Level 300 is the last entry, index 299; there is no next one to open.
  EXPECT_EQ(h->settings().LevelDataPractice[299], 1);
  openLevel(lines, 1);
  // Level 2 is marked as done first: opening the next level must not set it back to 0.
  h->settings().LevelDataPractice[1] = 1;
  drag({0, 1, 2, 5, 4, 3, 6, 7, 8});
  h->frames(1);
  EXPECT_EQ(h->settings().LevelDataPractice[1], 1);
}

TEST_F(GameFixture, HintLineFollowsTheSolutionAndCostsOneHint) {
  openLevel({snakeLevel(5)}, 1);
  h->settings().hints = 3;
  gc->UseLineHint();
  GameObject* hint = h->engine->find("ObjectHintLine");
  ASSERT_NE(hint, nullptr);
  auto* lr = &hint->component<LineRenderer>();
  ASSERT_EQ(lr->positionCount(), 25);
  EXPECT_EQ(lr->points[0], cell(0));
  EXPECT_EQ(lr->points[5], cell(9));
  EXPECT_EQ(lr->startColor, (Color{0.5f, 0.5f, 0.5f, 0.3f}));
  EXPECT_EQ(h->settings().hints, 2);
  EXPECT_EQ(gc->Hintstext->text, "x2");
  EXPECT_EQ(gc->DiamondCount->text, "2");
  EXPECT_EQ(loadSaveFile(savePath(h->data.path())).record.hints, 2);
}

TEST_F(GameFixture, SpendingAHintAtZeroLeavesZero) {
  openLevel({snakeLevel(3)}, 1);
  h->settings().hints = 0;
  gc->UseDiamond();
  EXPECT_EQ(h->settings().hints, 0);
}

TEST_F(GameFixture, LoadingBarFollowsTheBackgroundLoadEvenWhenBlocked) {
  openLevel({snakeLevel(3)}, 1);
  gc->StopControl();
  gc->Back();
  EXPECT_TRUE(h->settings().isFromGame);
  EXPECT_TRUE(h->engine->find("StatusBar") != nullptr);
  h->frames(2);
  auto* fill = h->engine->find("StatusPrecess")->getComponent<UIRect>();
  // The bar's width is the load's progress times 845, so a half-finished load would give 422.5.
  // Both are read while the load still runs, before the scene changes.
  EXPECT_FLOAT_EQ(fill->size.x, gc->async->progress * 845.0f);
  EXPECT_GT(fill->size.x, 0);
  h->frames(60);
  EXPECT_EQ(h->engine->sceneName(), "Start");
}

}  // namespace
}  // namespace tw
