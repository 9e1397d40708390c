// The shuffle, slides and the fixing step: the fast shuffle against the plain list-based one on random
// roads, the difference count, manual slides, what may move, and which tiles get fixed.
#include <gtest/gtest.h>

#include "rules/random.h"
#include "rules/road_batch.h"
#include "rules/road_convert.h"
#include "oracles/literal_batch.h"
#include "rules/road_records.h"
#include "rules/road_shuffle.h"

namespace tw::road {
namespace {

// A random self-avoiding road on an n x n board, as a raw line; at least two cells.
std::string randomRoad(int n, content::Rng& rng) {
  for (;;) {
    std::string raw(n * n, '#');
    int cell = rng.below(n * n), length = 1;
    const int target = 2 + rng.below(n * n - 1);
    raw[cell] = 'A';
    while (length < target) {
      int options[4], count = 0;
      for (int next : {cell + 1, cell - 1, cell + n, cell - n})
        if (checkConnected(Grid::square(n), cell, next) && raw[next] == '#') options[count++] = next;
      if (!count) break;
      cell = options[rng.below(count)];
      raw[cell] = static_cast<char>('A' + length++);
    }
    if (length >= 2) return raw;
  }
}

// The rules of both batch converters, the interactive converter's shuffle (four empty cells, one lower
// step allowed) and a few mixtures, on boards of 3x3 to 7x7.
LevelRules randomRules(content::Rng& rng) {
  LevelRules rules = rng.chance(50) ? convert6x6Rules(3 + rng.below(5)) : convert4x4Rules();
  if (rng.chance(30)) rules.emptyCells = 1 + rng.below(4);
  if (rng.chance(30)) rules.slack = rng.below(2);
  if (rng.chance(30)) rules.fixBlanks = !rules.fixBlanks;
  if (rules.dimension == 4 && rng.chance(30)) rules.dimension = 3 + rng.below(5);
  return rules;
}

TEST(RoadShuffle, SameLevelsAsThePlainListShuffle) {
  content::Rng rng(2024);
  for (int round = 0; round < 3000; ++round) {
    const LevelRules rules = randomRules(rng);
    const std::string raw = randomRoad(rules.dimension, rng);
    const std::uint64_t seed = rng.next();
    Random a(seed), b(seed);
    const LevelResult fast = convertLevel(raw, rules, a);
    const LevelResult plain = literalConvertLevel(raw, rules, b);
    const std::string context = raw + " seed " + std::to_string(seed) + " dimension " +
                                std::to_string(rules.dimension) + " slack " + std::to_string(rules.slack);
    ASSERT_EQ(fast.verdict, plain.verdict) << context;
    ASSERT_EQ(batchRecordText(fast.record), batchRecordText(plain.record)) << context;
    ASSERT_EQ(a.value(), b.value()) << "same draws: " << context;
  }
}

TEST(RoadShuffle, EveryShuffledLevelPassesTheRecordCheck) {
  // Only movable tiles slide, into neighbouring empty cells; no layout twice, no slide reversed; undoing
  // the slides gives back the road.
  content::Rng rng(7);
  int kept = 0;
  for (int round = 0; round < 2000; ++round) {
    const LevelRules rules = randomRules(rng);
    const std::string raw = randomRoad(rules.dimension, rng);
    Random random(rng.next());
    const LevelResult level = convertLevel(raw, rules, random);
    if (level.verdict == LevelVerdict::NoSlide) continue;
    const LevelRecord& r = level.record;
    const RecordCheck check = checkRecord(levelHeader(r), r.layout, r.answer, r.solution);
    ASSERT_EQ(check.error, "") << raw;
    EXPECT_EQ(level.verdict == LevelVerdict::Kept, check.fixed <= rules.maxFixed) << raw;
    kept += level.verdict == LevelVerdict::Kept;
  }
  EXPECT_GT(kept, 500);
}

// A 3x3 board: start, straight and corner along the top, down to the end tile; cell 4 empty.
//   r H X
//   B # V
//   B B U
struct SmallPuzzle : ::testing::Test {
  SlidePuzzle puzzle{Grid::square(3), "rHX##V##U", "rHXB#VBBU"};
};

TEST_F(SmallPuzzle, DifferenceCountsTheFilledCellAsEmpty) {
  EXPECT_EQ(puzzle.checkDifferenceThanOriginal(4, 1), 2);
  EXPECT_EQ(puzzle.checkDifferenceThanOriginal(4, 9), -1);
  EXPECT_EQ(puzzle.checkDifferenceThanOriginal(4, -1), -1);
  puzzle.applySlide(1, 4);
  EXPECT_EQ(puzzle.levelData(), "r#XBHVBBU");
  // Cells 1 and 4 differ from the unshuffled layout, but the count takes cell 4 as empty again.
  EXPECT_EQ(puzzle.differenceWithOriginal(), 1);
  EXPECT_EQ(puzzle.sliderLevelSolution(), "1:4,");
  EXPECT_EQ(puzzle.layoutsSeen(), 2u);
  EXPECT_TRUE(puzzle.checkIfInpreviousMoves(1, 4));
  EXPECT_FALSE(puzzle.checkIfInpreviousMoves(4, 1));
  EXPECT_TRUE(puzzle.checkIfInpreviousPositionAll(1, 4)) << "sliding back gives the first layout";
}

TEST_F(SmallPuzzle, TwoPortTilesGoBeforeBlanks) {
  // Around the empty cell 4: H above, V right, two blanks left and below; the first slide is never a blank.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SlidePuzzle p = puzzle;
    Random random(seed);
    const auto move = p.randomMove(random, 1);
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->from == 1 || move->from == 5) << move->from;
    EXPECT_EQ(move->to, 4);
    EXPECT_EQ(p.moveCount(), 1);
    EXPECT_EQ(p.previousBlankPosition(), 4);
  }
}

TEST_F(SmallPuzzle, ManualSlidesNeedAnEmptyCellAMovableNeighbourAndNoStepBack) {
  struct Case {
    int empty, tile;
    bool accepted;
    const char* why;
  };
  const Case cases[] = {
      {4, 0, false, "a start tile"},  {4, 8, false, "not a neighbour"}, {3, 4, false, "the cell is not empty"},
      {4, 9, false, "off the board"}, {4, 3, true, "a blank"},          {4, 1, true, "a two-port tile"},
  };
  for (const Case& c : cases) {
    SlidePuzzle p = puzzle;
    EXPECT_EQ(p.manualMove(c.empty, c.tile), c.accepted) << c.why;
    EXPECT_EQ(p.moveCount(), c.accepted ? 1 : 0) << c.why;
    EXPECT_EQ(p.previousBlankPosition(), c.accepted ? c.empty : -1) << c.why;
  }
  // Blanks round the bottom left block: 3 right, then 6 up (the difference count reaches 3).
  ASSERT_TRUE(puzzle.manualMove(4, 3));
  EXPECT_FALSE(puzzle.manualMove(3, 4)) << "reverses the slide just made";
  ASSERT_TRUE(puzzle.manualMove(3, 6));
  EXPECT_EQ(puzzle.differenceWithOriginal(), 3);
  EXPECT_FALSE(puzzle.manualMove(6, 7)) << "7 left leaves two cells changed, fewer than 3";
  EXPECT_EQ(puzzle.sliderLevelSolution(), "3:4,6:3,");
  EXPECT_EQ(puzzle.levelData(), "rHXBBV#BU");
}

TEST(RoadShuffle, NoEmptyCellMeansNoStepAndNoDraw) {
  SlidePuzzle puzzle(Grid::square(2), "rL##", "rLBB");
  Random a(3), b(3);
  EXPECT_FALSE(puzzle.randomMove(a, 0));
  EXPECT_EQ(a.value(), b.value());
  EXPECT_EQ(puzzle.moveCount(), 0);
}

TEST(RoadShuffle, TileThatCameBackIsNotFixed) {
  // The tile H of cell 1 goes round the 2x2 block of cells 1, 2, 4 and 5 until it is home again.
  //   H H B
  //   B # B
  //   B B B
  SlidePuzzle puzzle(Grid::square(3), "#########", "HHBB#BBBB");
  const int ring[] = {4, 1, 2, 5};  // the empty cell's way round the block
  int empty = 0;
  do {
    puzzle.applySlide(ring[(empty + 1) % 4], ring[empty]);
    empty = (empty + 1) % 4;
  } while (puzzle.levelData()[1] != 'H');
  EXPECT_FALSE(puzzle.noMoveRecord(1));
  EXPECT_TRUE(puzzle.noMoveRecord(0));
  SlidePuzzle blanksToo = puzzle;
  const std::string before = puzzle.levelData();
  EXPECT_EQ(puzzle.changeSomeObjectsToFixed(false), 1);
  std::string fixed = before;
  fixed[0] = 'h';
  EXPECT_EQ(puzzle.levelData(), fixed);
  EXPECT_EQ(blanksToo.changeSomeObjectsToFixed(true), 1) << "blanks are fixed but not counted";
  for (int k : {3, 6, 7, 8}) fixed[k] = 'b';  // the blanks off the ring
  EXPECT_EQ(blanksToo.levelData(), fixed);
}

TEST(RoadShuffle, MoveRecordsAndDisplaySteps) {
  EXPECT_EQ(moveRecord({7, 2}), "7:2");
  EXPECT_EQ(parseSolution("7:2,8:7,"), (std::vector<Move>{{7, 2}, {8, 7}}));
  EXPECT_EQ(parseSolution(""), std::vector<Move>{});
  for (const char* bad : {"7:2", "7-2,", "7:,", ":2,", "7:2,,", "-1:2,", "7:2x,"})
    EXPECT_FALSE(parseSolution(bad)) << bad;
  // A tile sliding from cell `from` toward `to` on rows 5 wide.
  EXPECT_EQ(displayStep(2, 7, 5), (Vec2{0, -1}));
  EXPECT_EQ(displayStep(6, 7, 5), (Vec2{1, 0}));
  EXPECT_EQ(displayStep(12, 7, 5), (Vec2{0, 1}));
  EXPECT_EQ(displayStep(8, 7, 5), (Vec2{-1, 0}));
  EXPECT_EQ(displayStep(0, 7, 5), (Vec2{-1, 0}));
}

}  // namespace
}  // namespace tw::road
