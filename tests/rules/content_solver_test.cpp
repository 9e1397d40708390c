// Solver against a plain reference search, and the counts and paths it reports.
#include <gtest/gtest.h>

#include "rules/generator.h"
#include "rules/level.h"
#include "rules/solver.h"

namespace tw::content {
namespace {

// Every covering path from `cur`, with no pruning at all.
void naiveWalk(const BoardMasks& g, CellMask cells, int cur, CellMask seen, std::array<int, 64>& byEnd, int& total) {
  if (seen == cells) {
    ++byEnd[cur];
    ++total;
    return;
  }
  for (CellMask m = g.neighbours[cur] & cells & ~seen; m; m &= m - 1) {
    const int next = lowestCell(m);
    naiveWalk(g, cells, next, seen | bit(next), byEnd, total);
  }
}

// A board with its start as a level string of "#", "." and "A", to paste back into a fixture.
std::string describe(int n, CellMask cells, int start) {
  std::string text(n * n, '#');
  for (int i = 0; i < n * n; ++i) {
    if (cells & bit(i)) text[i] = i == start ? 'A' : '.';
  }
  return text;
}

struct RandomBoard {
  int n;
  CellMask cells;
  int start;
};

RandomBoard randomBoard(Rng& rng) {
  RandomBoard board{2 + rng.below(4), 0, 0};
  const int holePercent = rng.below(35);
  for (int i = 0; i < board.n * board.n; ++i) {
    if (!rng.chance(holePercent)) board.cells |= bit(i);
  }
  board.cells |= bit(board.start = rng.below(board.n * board.n));
  return board;
}

TEST(ContentSolver, CountsMatchPlainSearchOnRandomBoards) {
  Rng rng(99);
  for (int round = 0; round < 3000; ++round) {
    const RandomBoard b = randomBoard(rng);
    std::array<int, 64> byEnd{};
    int total = 0;
    naiveWalk(BoardMasks::of(b.n), b.cells, b.start, bit(b.start), byEnd, total);

    const SolveResult solved = solve(b.n, b.cells, b.start, 1'000'000);
    ASSERT_EQ(solved.solutions, total) << describe(b.n, b.cells, b.start);
    for (const auto& path : solved.paths) {
      ASSERT_TRUE(isHamiltonianPath(b.n, b.cells, path)) << describe(b.n, b.cells, b.start);
      ASSERT_EQ(path.front(), b.start);
    }
    const EndCounts counts = countPathsByEnd(b.n, b.cells, b.start, 1'000'000);
    ASSERT_EQ(counts.total, total) << describe(b.n, b.cells, b.start);
    ASSERT_EQ(counts.byEnd, byEnd) << describe(b.n, b.cells, b.start);
  }
}

TEST(ContentSolver, CornerStartsOnFullBoards) {
  // Covering paths from a corner of the full n x n board.
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 8}, {4, 52}, {5, 824}, {6, 22144}};
  for (const auto& [n, expected] : cases) {
    EXPECT_EQ(solve(n, BoardMasks::of(n).all, 0, 1'000'000).solutions, expected) << n << "x" << n;
  }
}

TEST(ContentSolver, StopsAtTheLimitAndRejectsImpossibleStarts) {
  const CellMask full5 = BoardMasks::of(5).all;
  EXPECT_EQ(solve(5, full5, 0, 2).solutions, 2);
  EXPECT_EQ(solve(5, full5, 0, 2).paths.size(), 2u);
  EXPECT_EQ(solve(5, full5, 1, 10).solutions, 0);           // off-colour start on an odd board: parity forbids it
  EXPECT_EQ(solve(5, full5 & ~bit(3), 3, 2).solutions, 0);  // start on a hole
  EXPECT_EQ(solve(5, full5, 0, 0).solutions, 0);
  // Two cells cut off from each other.
  EXPECT_EQ(solve(3, bit(0) | bit(8), 0, 2).solutions, 0);
}

TEST(ContentSolver, UniqueLevelGivesItsStoredPath) {
  // A 4x4 corridor of holes that leaves one path, ending in the dead end at the bottom left.
  const ParsedLevel parsed = parseLevel("ABCD###EIHGFJ###");
  ASSERT_TRUE(parsed.level) << parsed.error;
  const SolveResult solved = solve(*parsed.level, 2);
  ASSERT_EQ(solved.solutions, 1);
  EXPECT_EQ(solved.paths.front(), parsed.level->path);
}

TEST(ContentDifficulty, SameUnderEverySymmetry) {
  Rng rng(11);
  int checked = 0;
  while (checked < 10) {
    const auto rated = tryMakeLevel(6, 2 + rng.below(3), rng);
    if (!rated) continue;
    ++checked;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      const Level turned = transformLevel(rated->level, symmetry);
      EXPECT_EQ(levelDifficulty(turned), rated->difficulty) << formatLevel(rated->level) << " symmetry " << symmetry;
      EXPECT_EQ(solve(turned, 2).solutions, 1) << formatLevel(turned);
    }
  }
}

TEST(ContentDifficulty, ForcedLevelsScoreTheirCellsAndChoicesScoreMore) {
  // A corridor: every move but the right one strands a cell at once.
  const ParsedLevel corridor = parseLevel("ABCD###EIHGFJ###");
  ASSERT_TRUE(corridor.level);
  EXPECT_EQ(levelDifficulty(*corridor.level), 10);
  // Nine cells; the wrong first move up from A passes the glance checks for four partial paths
  // (up; up, up; up, up, left; and on to the top cell) before it gets stuck.
  const ParsedLevel choice = parseLevel("#I###HG#DEF#CBA#");
  ASSERT_TRUE(choice.level);
  EXPECT_EQ(levelDifficulty(*choice.level), 9 + 4);
  // An open board: wrong turns stay plausible for a long while.
  const ParsedLevel open = parseLevel("ABCDEJIHGFKLMNOTSRQPUVWXY");
  ASSERT_TRUE(open.level);
  EXPECT_GT(levelDifficulty(*open.level), 100);
  EXPECT_EQ(levelDifficulty(Level{}), -1);
}

}  // namespace
}  // namespace tw::content
