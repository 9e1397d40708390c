// The raw road-path generator: its known first roads, its length bounds and cap, and its order against
// a plain search over lists of cells written from its documented bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "rules/road_convert.h"
#include "rules/road_raw_paths.h"
#include "rules/road_tiles.h"
#include "test_support.h"

namespace tw::road {
namespace {

using test::linesOf;

// The plain recursive search over a list of cells, as the generator is documented: every road of
// (n - 2)^2 + 3 to n * n - 7 cells, each before its own extensions, neighbours tried right, left, down, up.
// It stops once `cap` roads are written only so that it ends on large boards.
void plainSearch(int n, std::vector<int>& road, int cap, int& lines, std::string& out) {
  const std::size_t shortest = static_cast<std::size_t>((n - 2) * (n - 2) + 3);
  const std::size_t longest = static_cast<std::size_t>(n * n - 7);
  if (road.size() >= longest) return;
  const int p = road.back(), row = p / n, column = p % n;
  std::vector<int> next;
  if (column + 1 < n) next.push_back(p + 1);
  if (column > 0) next.push_back(p - 1);
  if (row + 1 < n) next.push_back(p + n);
  if (row > 0) next.push_back(p - n);
  for (int q : next) {
    if (std::find(road.begin(), road.end(), q) != road.end()) continue;
    road.push_back(q);
    if (road.size() >= shortest) {
      std::string line(static_cast<std::size_t>(n * n), '#');
      for (std::size_t i = 0; i < road.size(); ++i)
        line[static_cast<std::size_t>(road[i])] = static_cast<char>('A' + i);
      out += line + "\n";
      ++lines;
    }
    if (lines < cap) plainSearch(n, road, cap, lines, out);
    road.pop_back();
    if (lines >= cap) return;
  }
}

std::string plainPathsFrom(int n, int start, int cap) {
  std::vector<int> road{start};
  std::string out;
  int lines = 0;
  plainSearch(n, road, cap, lines, out);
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
