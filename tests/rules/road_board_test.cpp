// The road slide board: move records, slides that are and are not allowed, and the backwards replay that
// takes a shuffled board back to where it started.
#include "rules/road_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/random.h"
#include "rules/road_tiles.h"

namespace tw::road {
namespace {

// Checks the slide board from text to touch. A slide is a Move of two cell indices, from and to,
// which can be written as a text record and parsed back. apply takes a board and a Move and gives
// either the next board or nothing, so the tests chain boards by feeding each result into the next
// call. backwardsReplay turns the slides made into the slides that undo them, and interpret turns
// a pointer press into picks and, once a pair is complete, a Move. The tests share no state, and
// the shuffles use fixed seeds, so a failure can be repeated.
TEST(RoadMoves, RecordsAreTwoDecimalCellsAroundAColon) {
  EXPECT_EQ(parseMove("12:7"), (Move{12, 7}));
  EXPECT_EQ(parseMove("0:5\r"), (Move{0, 5})) << "a record read from a line keeps its carriage return";
  // Signs and inner spaces are refused, a number too big for an int is refused rather than
  // wrapped, and only one trailing carriage return is tolerated.
  for (const char* bad : {"", ":", "12", "12:", ":7", "a:b", "1:2:3", "-1:2", "1 :2", "99999999999:1", "1:2\r\r"})
    EXPECT_FALSE(parseMove(bad).has_value()) << bad;
  EXPECT_EQ(moveRecord({3, 8}), "3:8");
  const std::vector<Move> moves{{7, 2}, {8, 7}};
  EXPECT_EQ(solutionText(moves), "7:2,8:7,");
  EXPECT_EQ(parseSolution(solutionText(moves)), moves);
  EXPECT_FALSE(parseSolution("7:2\r,")) << "inside a solution line a record has no line end";
}

// 3 x 3 boards:  0 1 2 / 3 4 5 / 6 7 8.
TEST(RoadBoard, OnlyAMovableTileSlidesIntoAnEmptyNeighbour) {
  // Each layout is read row by row, so {1, 4} on a 3 x 3 board goes one row down and {2, 1} one
  // column left. {2, 3} differs by one as well, but cell 2 ends row 0 and cell 3 starts row 1, so
  // it is refused.
  struct Case {
    const char* what;
    const char* layout;
    Move move;
    const char* after;  // nullptr: refused
  } cases[] = {
      {"two-port tile down", "rW#B##lVh", {1, 4}, "r##BW#lVh"},
      {"two-port tile left", "r#V###lBh", {2, 1}, "rV####lBh"},
      {"blank tile up", "r###B#l#h", {4, 1}, "rB####l#h"},
      {"every two-port code", "HVWXYZ###", {3, 6}, "HVW#YZX##"},
      {"into a taken cell", "rWV#B#lVh", {1, 2}, nullptr},
      {"start tile", "r########", {0, 1}, nullptr},
      {"end tile", "l########", {0, 1}, nullptr},
      {"fixed two-port tile", "h########", {0, 1}, nullptr},
      {"fixed blank tile", "b########", {0, 3}, nullptr},
      {"from an empty cell", "#########", {0, 1}, nullptr},
      {"diagonal", "W########", {0, 4}, nullptr},
      {"two cells apart", "W########", {0, 2}, nullptr},
      {"across the row end", "##W######", {2, 3}, nullptr},
      {"onto itself", "W########", {0, 0}, nullptr},
      {"off the board", "######W##", {6, 9}, nullptr},
      {"negative cell", "W########", {0, -3}, nullptr},
  };
  for (const Case& c : cases) {
    const RoadBoard board = roadBoard(c.layout, 3, 3);
    const auto next = apply(board, c.move);
    if (!c.after) {
      EXPECT_FALSE(next.has_value()) << c.what;
      continue;
    }
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_TRUE(next.has_value()) << c.what;
    EXPECT_EQ(next->layout, c.after) << c.what;
  }
  EXPECT_FALSE(apply(roadBoard("rW#", 3, 3), {1, 2})) << "a layout that does not fill the grid takes no slide";
}

// Cell 4 is empty in this layout, so only the neighbour rule can refuse the slide from 0 to 4. On
// rows four wide it would lie directly below cell 0; on rows five wide it is the last cell of row
// 0.
TEST(RoadBoard, NeighboursAreCountedOnTheStepWidth) {
  // A board four a side whose neighbours are counted on rows five wide, as a record reader may set it.
  const RoadBoard wide = roadBoard(
      "H###"
      "#BBB"
      "BBBB"
      "BBBB",
      4, 5);
  EXPECT_TRUE(apply(wide, {0, 1}));
  EXPECT_FALSE(apply(wide, {0, 4})) << "rows five wide: 4 is not below 0";
}

// Random legal slides from a solved board, then the backwards replay of their records.
TEST(RoadReplay, TheBackwardsReplayOfAnyShuffleGivesBackTheStart) {
  const RoadBoard start = roadBoard("rWBHX#VYhB#BZWHl", 4, 4);
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    RoadBoard board = start;
    std::vector<Move> made;
    // Random picks are often refused, so the number of tries is capped as well as the number of
    // slides.
    for (int tries = 0; tries < 200 && made.size() < 25; ++tries) {
      const int from = static_cast<int>(random.value() * 16) % 16;
      const int to = board.grid.neighbour(from, kDirections[static_cast<std::size_t>(random.value() * 4) % 4]);
      if (to < 0) continue;
      // Only accepted slides are recorded, so the list leads exactly from the start to the
      // shuffled board.
      if (auto next = apply(board, {from, to})) {
        board = *next;
        made.push_back({from, to});
      }
    }
    ASSERT_FALSE(made.empty()) << seed;
    // The records as a screen keeps them, one text each.
    std::vector<std::string> records;
    for (Move m : made) records.push_back(moveRecord(m));
    const std::vector<ReplayStep> steps = backwardsReplay(records);
    ASSERT_EQ(steps.size(), made.size());
    EXPECT_EQ(steps.front().record, records.back());
    RoadBoard back = board;
    // Undoing is legal only in this order: just after a slide its source cell is empty and the
    // tile stands on its target, so the reversed slide fits.
    for (const ReplayStep& step : steps) {
      ASSERT_TRUE(step.slide) << step.record;
      auto next = apply(back, *step.slide);
      ASSERT_TRUE(next) << "seed " << seed << ": " << step.record << " on " << back.layout;
      back = *next;
    }
    EXPECT_EQ(back, start) << "seed " << seed << ", slides " << solutionText(made);
    // The overload taking Moves must give as many steps as the one taking text records.
    EXPECT_EQ(backwardsReplay(made).size(), made.size());
  }
}

// The last slide {3, 8} comes out first as {8, 3}. A record that can't be parsed still yields a
// step with its text but no slide, so steps and records keep matching counts.
TEST(RoadReplay, StepsComeLastFirstEachReversedAndUnreadableRecordsStayInPlace) {
  const std::vector<Move> made{{7, 2}, {8, 7}, {3, 8}};
  EXPECT_EQ(backwardsReplay(made), (std::vector<Move>{{8, 3}, {7, 8}, {2, 7}}));
  EXPECT_TRUE(backwardsReplay(std::vector<Move>{}).empty());
  const std::vector<std::string> records{"7:2", "junk", "8:7\r"};
  const std::vector<ReplayStep> steps = backwardsReplay(records);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].slide, (Move{7, 8}));
  EXPECT_EQ(steps[1].record, "junk");
  EXPECT_FALSE(steps[1].slide);
  EXPECT_EQ(steps[2].slide, (Move{2, 7}));
}

// Presses as picks on "rW#B##lVh" (cell k has its centre at (-1 + k % 3, 1 - k / 3)): empty cells and
// movable tiles are picked, the second pick of the pair makes the slide, other presses pick nothing.
TEST(RoadBoard, InterpretPicksAnEmptyCellAndATileThenSlides) {
  const RoadBoard board = roadBoard("rW#B##lVh", 3, 3);
  // Cells are one unit wide, so the 3 x 3 board spans -1.5 to 1.5: an offset of 0.45 stays within
  // the cell, while x = 1.6 is off the board.
  const auto at = [](int k) { return Vec3{-1.0f + static_cast<float>(k % 3), 1.0f - static_cast<float>(k / 3), 0}; };
  // The picks are written {empty cell, tile}, with -1 for none. The move runs from tile to empty
  // cell whichever was pressed first: with tile 3 picked, pressing cell 4 gives {3, 4}. A press on
  // a tile that can't be picked still reports its cell and leaves the picks alone, whereas no tap
  // at all is expected off the board or for a drag or release.
  struct Case {
    const char* what;
    RoadBoardUi before;
    PointerEvent event;
    std::optional<RoadTap> tap;
  } cases[] = {
      {"an empty cell", {}, {at(2)}, RoadTap{2, {2, -1}, std::nullopt}},
      {"a tile near its corner", {}, {at(1) + Vec3{0.45f, 0.45f, 0}}, RoadTap{1, {-1, 1}, std::nullopt}},
      {"the tile after the empty cell slides", {4, -1}, {at(1)}, RoadTap{1, {4, 1}, Move{1, 4}}},
      {"the empty cell after the tile slides", {-1, 3}, {at(4)}, RoadTap{4, {4, 3}, Move{3, 4}}},
      {"a second empty cell replaces the first", {2, -1}, {at(5)}, RoadTap{5, {5, -1}, std::nullopt}},
      {"the start picks nothing", {2, -1}, {at(0)}, RoadTap{0, {2, -1}, std::nullopt}},
      {"the end picks nothing", {}, {at(6)}, RoadTap{6, {}, std::nullopt}},
      {"a fixed tile picks nothing", {}, {at(8)}, RoadTap{8, {}, std::nullopt}},
      {"off the board", {}, {{1.6f, 0, 0}}, std::nullopt},
      {"a drag", {}, {at(2), PointerPhase::Moved}, std::nullopt},
      {"a release", {}, {at(2), PointerPhase::Up}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto tap = interpret(board, c.before, c.event);
    ASSERT_EQ(tap.has_value(), c.tap.has_value()) << c.what;
    if (!tap) continue;
    EXPECT_EQ(tap->cell, c.tap->cell) << c.what;
    EXPECT_EQ(tap->ui, c.tap->ui) << c.what;
    EXPECT_EQ(tap->move, c.tap->move) << c.what;
  }
}

}  // namespace
}  // namespace tw::road
