// The one-stroke board: presses and drags as moves, the path they make, and the moves it refuses.
#include "rules/stroke_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tw::play {
namespace {

using Kind = StrokeMove::Kind;

StrokeMove press(int cell) { return {Kind::Press, cell}; }
StrokeMove drag(int cell) { return {Kind::Drag, cell}; }

// 3 x 3 with the start in the middle of the top row and a hole at the bottom right:
//   0 A 2
//   3 4 5
//   6 7 #
constexpr const char* kLevel =
    "BAC"
    "DEF"
    "GH#";

TEST(StrokeBoard, TheLevelGivesTheCellsTheHolesAndTheStart) {
  const StrokeBoard board = strokeBoard(kLevel);
  EXPECT_EQ(board.grid.side, 3);
  EXPECT_EQ(board.start, 1);
  EXPECT_EQ(board.cellCount, 8);
  EXPECT_FALSE(board.open[8]);
  EXPECT_FALSE(board.started);
  EXPECT_TRUE(board.path.empty());
}

// Each case plays its moves in order from the fresh board; `path` is the path after the last one and
// `refused` the moves (by position) that the board turned down.
TEST(StrokeBoard, MovesMakeThePathAndRefuseWhatTheRulesForbid) {
  struct Case {
    const char* what;
    std::vector<StrokeMove> moves;
    std::vector<int> path;
    std::vector<std::size_t> refused;
  } cases[] = {
      {"a press on the start begins the line, the drag adds the start", {press(1), drag(1)}, {1}, {}},
      {"nothing begins off the start", {press(0), drag(0), drag(1)}, {}, {0, 1, 2}},
      {"neighbour by neighbour", {press(1), drag(1), drag(4), drag(3)}, {1, 4, 3}, {}},
      {"resting on the end changes nothing", {press(1), drag(1), drag(1), drag(4), drag(4)}, {1, 4}, {2, 4}},
      {"diagonal refused", {press(1), drag(1), drag(3)}, {1}, {2}},
      {"two cells away refused", {press(1), drag(1), drag(7)}, {1}, {2}},
      {"a hole refused", {press(1), drag(1), drag(2), drag(5), drag(8)}, {1, 2, 5}, {4}},
      {"off the board refused", {press(1), drag(1), drag(-1), drag(9)}, {1}, {2, 3}},
      {"back onto the previous cell removes the end", {press(1), drag(1), drag(4), drag(7), drag(4)}, {1, 4}, {}},
      {"onto an earlier neighbour cuts back to it",
       {press(1), drag(1), drag(0), drag(3), drag(4), drag(5), drag(2), drag(1)},
       {1},
       {}},
      {"a loop through the path cuts it", {press(1), drag(1), drag(2), drag(5), drag(4), drag(1)}, {1}, {}},
      {"a press on the path cuts before the cell", {press(1), drag(1), drag(4), drag(7), press(4)}, {1}, {}},
      {"the drag after the cut adds the cell back",
       {press(1), drag(1), drag(4), drag(7), press(4), drag(4)},
       {1, 4},
       {}},
      {"a press off the path changes nothing", {press(1), drag(1), drag(4), press(6)}, {1, 4}, {3}},
      {"a press on the start empties the path", {press(1), drag(1), drag(4), press(1)}, {}, {}},
      // The line has begun but the path is empty: only the start cell can come first.
      {"an empty path starts only at the start", {press(1), press(4), drag(4), drag(1)}, {1}, {1, 2}},
  };
  for (const Case& c : cases) {
    StrokeBoard board = strokeBoard(kLevel);
    std::vector<std::size_t> refused;
    for (std::size_t i = 0; i < c.moves.size(); ++i) {
      if (auto next = apply(board, c.moves[i])) board = *next;
      else refused.push_back(i);
    }
    EXPECT_EQ(board.path, c.path) << c.what;
    EXPECT_EQ(refused, c.refused) << c.what;
  }
}

// The board after the moves is the one written out by hand; each refused move gives nothing, and the board
// it was tried on still takes the next move as if the refused ones had never come.
TEST(StrokeBoard, ARefusedMoveLeavesTheBoardAsItWas) {
  StrokeBoard board = strokeBoard(kLevel);
  board = *apply(board, press(1));
  board = *apply(board, drag(1));
  board = *apply(board, drag(4));
  // The fresh board (checked above) with the line begun and two cells on it: nothing else moved.
  StrokeBoard expected = strokeBoard(kLevel);
  expected.started = true;
  expected.path = {1, 4};
  EXPECT_EQ(board, expected);
  for (StrokeMove m : {drag(0), drag(8), press(6), drag(4), press(-2)}) {
    EXPECT_FALSE(apply(board, m)) << static_cast<int>(m.kind) << " " << m.cell;
  }
  const auto next = apply(board, drag(7));
  ASSERT_TRUE(next);
  expected.path = {1, 4, 7};
  EXPECT_EQ(*next, expected);
}

TEST(StrokeBoard, ThePathCoversTheBoardWhenItHoldsEveryOpenCell) {
  StrokeBoard board = *apply(strokeBoard(kLevel), press(1));
  for (int cell : {1, 0, 3, 6, 7, 4}) {
    board = *apply(board, drag(cell));
    EXPECT_FALSE(coversBoard(board));
  }
  board = *apply(board, drag(5));
  EXPECT_FALSE(coversBoard(board));
  board = *apply(board, drag(2));
  EXPECT_TRUE(coversBoard(board));
  EXPECT_FALSE(coversBoard(strokeBoard("")));
}

// Pointer events in board units, as the play screen feeds them: interpret, then apply each move in order.
struct Pointer {
  StrokeBoard board;
  StrokeUi ui;
  explicit Pointer(std::string_view level) : board(strokeBoard(level)) {}
  void event(PointerPhase phase, Vec2 at, bool touch = true) {
    const StrokeStep step = interpret(board, ui, {{at.x, at.y, 0}, phase, touch});
    ui = step.ui;
    for (StrokeMove m : step.moves)
      if (auto next = apply(board, m)) board = *next;
  }
};

// A point in a cell of an N x N board: its centre, moved by (dx, dy) cells.
Vec2 at(int n, int cell, float dx = 0, float dy = 0) {
  const Vec3 c = Grid::square(n).cellCenter(cell);
  return {c.x + dx, c.y + dy};
}

// 5 x 5, all open, the start at the top left:
//    0  1  2  3  4
//    5  6  7  8  9
//   10 11 12 13 14 ...
constexpr const char* kOpen5 =
    "ABBBB"
    "BBBBB"
    "BBBBB"
    "BBBBB"
    "BBBBB";
// The same with a hole right of the start.
constexpr const char* kHole5 =
    "A#BBB"
    "BBBBB"
    "BBBBB"
    "BBBBB"
    "BBBBB";

// Flings: a press on the first point, then one event per later point, however far apart.
TEST(StrokeInterpret, EveryCellAFlingCrossesIsTakenInOrder) {
  struct Case {
    const char* what;
    const char* level;
    std::vector<Vec2> points;
    std::vector<int> path;
  };
  const Case cases[] = {
      {"a straight run in one event", kOpen5, {at(5, 0), at(5, 4)}, {0, 1, 2, 3, 4}},
      {"two runs, one event each (the corners only)",
       kOpen5,
       {at(5, 0), at(5, 4), at(5, 24)},
       {0, 1, 2, 3, 4, 9, 14, 19, 24}},
      {"down the first column and along the bottom",
       kOpen5,
       {at(5, 0), at(5, 20), at(5, 24)},
       {0, 5, 10, 15, 20, 21, 22, 23, 24}},
      {"cutting back along the run", kOpen5, {at(5, 0), at(5, 4), at(5, 1)}, {0, 1}},
      {"cutting back past the start's neighbour", kOpen5, {at(5, 0), at(5, 3), at(5, 0)}, {0}},
      {"through a corner exactly: by the horizontal neighbour, never a diagonal step",
       kOpen5,
       {at(5, 0), at(5, 6)},
       {0, 1, 6}},
      {"through a corner whose horizontal neighbour is a hole: by the vertical one",
       kHole5,
       {at(5, 0), at(5, 6)},
       {0, 5, 6}},
      {"a long diagonal through four corners is a staircase",
       kOpen5,
       {at(5, 0), at(5, 24)},
       {0, 1, 6, 7, 12, 13, 18, 19, 24}},
      {"just right of the corner: the column line comes first", kOpen5, {at(5, 0), at(5, 6, 0.1f, 0)}, {0, 1, 6}},
      {"just below the corner: the row line comes first", kOpen5, {at(5, 0), at(5, 6, 0, -0.1f)}, {0, 5, 6}},
      {"off the board and back: the cells beyond the gap do not join",
       kOpen5,
       {at(5, 0), at(5, 2), at(5, 4, 3, 0), at(5, 9)},
       {0, 1, 2, 3, 4, 9}},
      {"across a hole the path stops before it", kHole5, {at(5, 0), at(5, 3)}, {0}},
      {"a corner crossed back onto the path cuts it once", kOpen5, {at(5, 0), at(5, 2), at(5, 7), at(5, 1)}, {0, 1}},
  };
  for (const Case& c : cases) {
    Pointer p(c.level);
    p.event(PointerPhase::Down, c.points[0]);
    for (std::size_t i = 1; i < c.points.size(); ++i) p.event(PointerPhase::Moved, c.points[i]);
    EXPECT_EQ(p.board.path, c.path) << c.what;
  }
}

TEST(StrokeInterpret, APressBeginsWhereThePointerFirstMeetsACell) {
  using Phase = PointerPhase;
  {
    // A touch that begins beside the board and slides onto the start and on in one frame.
    Pointer p(kOpen5);
    p.event(Phase::Down, at(5, 0, -2, 0));
    EXPECT_FALSE(p.ui.pressed);
    p.event(Phase::Moved, at(5, 2));
    EXPECT_TRUE(p.ui.pressed);
    EXPECT_EQ(p.board.path, (std::vector<int>{0, 1, 2}));
  }
  {
    // The mouse presses only as its button goes down: moving onto the board with it held presses nothing.
    Pointer p(kOpen5);
    p.event(Phase::Down, at(5, 0, -2, 0), false);
    p.event(Phase::Moved, at(5, 2), false);
    EXPECT_FALSE(p.ui.pressed);
    EXPECT_TRUE(p.board.path.empty());
  }
  {
    // A release ends the drag; the next event of another gesture starts from where it is, not from the old point.
    Pointer p(kOpen5);
    p.event(Phase::Down, at(5, 0));
    p.event(Phase::Moved, at(5, 2));
    p.event(Phase::Up, at(5, 2));
    EXPECT_EQ(p.ui, StrokeUi{});
    p.event(Phase::Moved, at(5, 12));
    EXPECT_EQ(p.board.path, (std::vector<int>{0, 1, 2})) << "a touch sliding onto a cell off the path adds nothing";
    p.event(Phase::Moved, at(5, 7));
    EXPECT_EQ(p.board.path, (std::vector<int>{0, 1, 2, 7}));
  }
}

TEST(StrokeInterpret, InterpretChangesNothingItIsGiven) {
  const StrokeBoard board = *apply(*apply(strokeBoard(kOpen5), press(0)), drag(0));
  const StrokeBoard copy = board;
  const StrokeUi ui{true, at(5, 0)};
  const StrokeStep step = interpret(board, ui, {{at(5, 2).x, at(5, 2).y, 0}, PointerPhase::Moved, true});
  EXPECT_EQ(step.moves, (std::vector<StrokeMove>{drag(1), drag(2)}));
  EXPECT_EQ(board, copy);
  EXPECT_EQ(step.ui.last, std::optional<Vec2>(at(5, 2)));
}

// The cells of a segment, from sampling it finely: a plain reference for the walk.
std::vector<int> sampledCells(const Grid& grid, Vec2 a, Vec2 b) {
  std::vector<int> out;
  const int start = grid.cellAt({a.x, a.y, 0});
  constexpr int kSamples = 20000;
  for (int i = 0; i <= kSamples; ++i) {
    const float t = static_cast<float>(i) / kSamples;
    const int cell = grid.cellAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0});
    if (cell < 0 || cell == start || (!out.empty() && out.back() == cell)) continue;
    out.push_back(cell);
  }
  return out;
}

// Random segments on a 6 x 6 board, some reaching off it: the walk goes neighbour by neighbour, holds every
// cell the sampled reference meets, in the same order, and ends in the end point's cell.
TEST(StrokeInterpret, TheWalkMatchesAFinelySampledSegment) {
  const Grid grid = Grid::square(6);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> coordinate(-4.0f, 4.0f);
  for (int k = 0; k < 2000; ++k) {
    const Vec2 a{coordinate(rng), coordinate(rng)}, b{coordinate(rng), coordinate(rng)};
    const std::vector<int> walk = cellsCrossed(grid, a, b);
    const std::vector<int> sampled = sampledCells(grid, a, b);
    SCOPED_TRACE(testing::Message() << "segment (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y << ")");
    for (std::size_t i = 1; i < walk.size(); ++i) ASSERT_TRUE(grid.areNeighbours(walk[i - 1], walk[i]));
    auto it = walk.begin();
    for (int cell : sampled) {
      it = std::find(it, walk.end(), cell);
      ASSERT_NE(it, walk.end()) << "cell " << cell << " missing or out of order";
    }
    const int end = grid.cellAt({b.x, b.y, 0});
    if (end >= 0 && end != grid.cellAt({a.x, a.y, 0})) {
      ASSERT_FALSE(walk.empty());
      EXPECT_EQ(walk.back(), end);
    }
  }
}

}  // namespace
}  // namespace tw::play
