// The one-stroke board: presses and drags as moves, the path they make, and the moves it refuses.
#include "rules/stroke_board.h"

#include <gtest/gtest.h>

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
constexpr const char* kLevel = "BAC" "DEF" "GH#";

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
       {press(1), drag(1), drag(0), drag(3), drag(4), drag(5), drag(2), drag(1)}, {1}, {}},
      {"a loop through the path cuts it", {press(1), drag(1), drag(2), drag(5), drag(4), drag(1)}, {1}, {}},
      {"a press on the path cuts before the cell", {press(1), drag(1), drag(4), drag(7), press(4)}, {1}, {}},
      {"the drag after the cut adds the cell back", {press(1), drag(1), drag(4), drag(7), press(4), drag(4)}, {1, 4}, {}},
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

}  // namespace
}  // namespace tw::play
