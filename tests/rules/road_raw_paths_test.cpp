// The raw road-path generator: its known first roads, its length bounds and cap, and its order against
// the search as first written (the board copied at every step).
#include <gtest/gtest.h>

#include <climits>

#include "rules/road_convert.h"
#include "rules/road_raw_paths.h"
#include "rules/road_tiles.h"
#include "test_support.h"

namespace tw::road {
namespace {

using test::linesOf;

// The plain recursive search, writing while fewer than `cap` roads are written; it stops once the cap is
// reached only so that it ends on large boards.
void plainSearch(int n, const std::string& board, int p, int c, int cap, int& lines, std::string& out) {
  const std::string copy = board;
  if (c == n * n + 57) return;
  const bool write = c > (n - 2) * (n - 2) + 65;
  for (int q : {p + 1, p - 1, p + n, p - n}) {
    if (!checkConnected(Grid::square(n), p, q) || copy[q] != '#') continue;
    std::string next = copy;
    next[q] = static_cast<char>(c + 1);
    if (write && lines <= cap - 1) {
      out += next + "\n";
      ++lines;
    }
    if (lines >= cap) return;
    plainSearch(n, next, q, c + 1, cap, lines, out);
  }
}

std::string plainPathsFrom(int n, int start, int cap) {
  std::string board(n * n, '#'), out;
  board[start] = 'A';
  int lines = 0;
  plainSearch(n, board, start, 'A', cap, lines, out);
  return out;
}

TEST(RoadRawPaths, FirstRoadsFromTheTopLeftCorner) {
  const std::vector<std::string> lines = linesOf(rawPathsFrom(6, 0, 3));
  const std::vector<std::string> expected = {"ABCDEFLKJIHGMNOPQR#####S############",
                                             "ABCDEFLKJIHGMNOPQR####TS############",
                                             "ABCDEFLKJIHGMNOPQR###UTS############"};
  EXPECT_EQ(lines, expected);
}

TEST(RoadRawPaths, EveryStartWritesTenThousandRoadsOfNineteenToTwentyNineCells) {
  for (int start = 0; start < 36; ++start) {
    const std::vector<std::string> lines = linesOf(rawPathsFrom(6, start));
    ASSERT_EQ(lines.size(), 10000u) << start;
    for (const std::string& line : lines) {
      const int cells = roadLength(line);
      ASSERT_TRUE(cells >= 19 && cells <= 29) << line;
      ASSERT_EQ(line[start], 'A') << line;
      ASSERT_EQ(rawLineProblem(line, 6), "") << line;
    }
  }
}

TEST(RoadRawPaths, SameOrderAsThePlainSearch) {
  // 4x4 runs to the end of the search; the larger boards up to a cap.
  for (int start = 0; start < 16; ++start)
    ASSERT_EQ(rawPathsFrom(4, start, INT_MAX), plainPathsFrom(4, start, INT_MAX)) << "4x4 start " << start;
  for (int start : {0, 7, 12, 24})
    ASSERT_EQ(rawPathsFrom(5, start, 3000), plainPathsFrom(5, start, 3000)) << "5x5 start " << start;
  for (int start : {0, 20, 35}) ASSERT_EQ(rawPathsFrom(6, start, 2000), plainPathsFrom(6, start, 2000)) << start;
}

}  // namespace
}  // namespace tw::road
