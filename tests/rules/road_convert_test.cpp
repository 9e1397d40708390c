// Road tiles and raw-path conversion: the tile table, neighbours, ports to codes, the empty-cell picks and
// the checks on raw lines.
#include <gtest/gtest.h>

#include <set>

#include "rules/road_convert.h"
#include "rules/road_raw_paths.h"
#include "rules/road_tiles.h"

namespace tw::road {
namespace {

// A road snaking along the rows of an n x n board, `length` cells long.
std::string snake(int n, int length) {
  std::string raw(n * n, '#');
  for (int k = 0; k < length; ++k) {
    const int row = k / n, col = row % 2 ? n - 1 - k % n : k % n;
    raw[row * n + col] = static_cast<char>('A' + k);
  }
  return raw;
}

TEST(RoadTiles, TableGivesKindPortsTagAndFixedForm) {
  struct Case {
    char code;
    TileKind kind;
    unsigned ports;
    const char* tag;
    char fixed;
  };
  const Case cases[] = {
      {'r', TileKind::Start, kRight, "start", 'r'},
      {'u', TileKind::Start, kUp, "start", 'u'},
      {'D', TileKind::End, kDown, "end", 'D'},
      {'L', TileKind::End, kLeft, "end", 'L'},
      {'H', TileKind::Middle, kLeft | kRight, "middle", 'h'},
      {'V', TileKind::Middle, kUp | kDown, "middle", 'v'},
      {'W', TileKind::Middle, kDown | kRight, "middle", 'w'},
      {'X', TileKind::Middle, kDown | kLeft, "middle", 'x'},
      {'Y', TileKind::Middle, kUp | kRight, "middle", 'y'},
      {'Z', TileKind::Middle, kUp | kLeft, "middle", 'z'},
      {'z', TileKind::FixedMiddle, kUp | kLeft, "fixedmiddle", 'z'},
      {'B', TileKind::Blank, 0, "blank", 'b'},
      {'b', TileKind::FixedBlank, 0, "fixedblank", 'b'},
      {'#', TileKind::Empty, 0, "", '#'},
      {'Q', TileKind::Unknown, 0, "", 'Q'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tileKind(c.code), c.kind) << c.code;
    EXPECT_EQ(tilePorts(c.code), c.ports) << c.code;
    EXPECT_EQ(tileTag(c.code), c.tag) << c.code;
    EXPECT_EQ(fixedCode(c.code), c.fixed) << c.code;
    if (c.fixed != c.code) {
      EXPECT_EQ(movableCode(c.fixed), c.code) << c.code;
    }
  }
  EXPECT_EQ(movableCode('z'), 'Z');
  EXPECT_EQ(movableCode('b'), 'B');
  EXPECT_EQ(movableCode('u'), 'u');
  EXPECT_TRUE(placesTile('B') && placesTile('h') && placesTile('u'));
  EXPECT_FALSE(placesTile('#') || placesTile('b'));
  EXPECT_TRUE(placesHint('h') && placesHint('R'));
  EXPECT_FALSE(placesHint('B') || placesHint('b') || placesHint('#'));
}

TEST(RoadTiles, NeighboursShareARowOrAColumnAndStayOnTheBoard) {
  struct Case {
    Grid g;
    int v1, v2;
    bool connected;
  };
  const Grid six = Grid::square(6), four = Grid::square(4);
  const Case cases[] = {
      {six, 0, 1, true},   {six, 1, 0, true},   {six, 0, 6, true},    {six, 6, 0, true},     {six, 5, 6, false},
      {six, 6, 5, false},  {six, 0, 7, false},  {six, 0, -1, false},  {six, 35, 36, false},  {six, 30, 36, false},
      {six, 0, 12, false}, {four, 3, 4, false}, {four, 11, 15, true}, {four, 15, 16, false}, {four, 12, 16, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkConnected(c.g, c.v1, c.v2), c.connected) << c.v1 << " " << c.v2 << " step " << c.g.step;
}

// On the board the road test is the grid's; only a first cell off the board is not refused (it is not
// bounds-tested), so it may pass by its row and column after truncation.
TEST(RoadTiles, NeighboursAreTheGridsWhileTheFirstCellIsOnTheBoard) {
  for (int n : {2, 4, 5, 6, 8}) {
    const Grid g = Grid::square(n);
    for (int v1 = 0; v1 < g.cells; ++v1)
      for (int v2 = -n - 1; v2 <= g.cells + n; ++v2)
        EXPECT_EQ(checkConnected(g, v1, v2), g.areNeighbours(v1, v2)) << v1 << " " << v2 << " n " << n;
  }
  const Grid six = Grid::square(6);
  EXPECT_TRUE(checkConnected(six, -1, 0));    // row -1 / 6 = 0, one apart
  EXPECT_TRUE(checkConnected(six, 36, 30));   // row 6 over row 5, column 0 of both
  EXPECT_FALSE(checkConnected(six, 36, 35));  // row 6 and row 5 in columns 0 and 5
  EXPECT_FALSE(six.areNeighbours(-1, 0));
}

TEST(RoadConvert, PortPairsGiveTheirTile) {
  const std::pair<std::string, char> cases[] = {
      {"#R", 'r'}, {"#U", 'u'}, {"##", '#'}, {"L#", 'L'}, {"D#", 'D'}, {"LR", 'H'}, {"RL", 'H'}, {"UD", 'V'},
      {"DR", 'W'}, {"LD", 'X'}, {"UR", 'Y'}, {"RU", 'Y'}, {"LU", 'Z'}, {"UU", '#'}, {"RR", '#'},
  };
  for (const auto& [ports, tile] : cases) EXPECT_EQ(tileCodeFor(ports[0], ports[1]), tile) << ports;
}

TEST(RoadConvert, WorkedExampleOnFiveByFive) {
  const Grid g = Grid::square(5);
  const std::string raw = "AB####C##################";
  const std::string answer = convertRaw(raw, g);
  EXPECT_EQ(answer, "rX####U##################");
  const EmptyCellCandidates candidates = emptyCellCandidates(answer, g);
  EXPECT_EQ(candidates.primary, std::vector<int>{2});
  EXPECT_EQ(candidates.secondary, (std::vector<int>{3, 7}));

  std::set<std::vector<int>> seen;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    const std::vector<int> picks = pickEmptyCells(candidates, 4, random);
    ASSERT_EQ(picks.size(), 4u);
    EXPECT_EQ(picks[0], 2);
    EXPECT_EQ(std::set<int>(picks.begin() + 1, picks.begin() + 3), (std::set<int>{3, 7}));
    EXPECT_EQ(picks[3], -1);
    seen.insert(picks);
    std::string expected(25, 'B');
    expected[0] = 'r', expected[1] = 'X', expected[6] = 'U', expected[2] = expected[3] = expected[7] = '#';
    EXPECT_EQ(placeBlanks(answer, picks), expected);
  }
  EXPECT_EQ(seen.size(), 2u) << "both orders of 3 and 7 are drawn";
}

TEST(RoadConvert, PicksDrawOncePerPickThatHasACandidate) {
  // Three candidates in all and four picks: three draws, whatever the lists hold.
  const EmptyCellCandidates candidates{{2}, {3, 7}};
  Random a(5), b(5);
  pickEmptyCells(candidates, 4, a);
  for (int k = 0; k < 3; ++k) b.value();
  EXPECT_EQ(a.value(), b.value());
}

TEST(RoadConvert, GeneratedRoadsGiveStartMiddleAndEndTiles) {
  for (int start : {0, 14, 35}) {
    const std::string paths = rawPathsFrom(6, start, 300);
    for (std::size_t at = 0; at < paths.size(); at += 37) {
      const std::string raw = paths.substr(at, 36);
      const std::string answer = convertRaw(raw, Grid::square(6));
      const int last = roadLength(raw) - 1;
      for (int k = 0; k < 36; ++k) {
        const TileKind kind = tileKind(answer[k]);
        const TileKind expected = raw[k] == '#'          ? TileKind::Empty
                                  : raw[k] == 'A'        ? TileKind::Start
                                  : raw[k] == 'A' + last ? TileKind::End
                                                         : TileKind::Middle;
        ASSERT_EQ(kind, expected) << raw << " cell " << k;
      }
    }
  }
}

TEST(RoadConvert, FullCoverageRoadLeavesItsLastCellEmpty) {
  const std::string raw = snake(6, 36);
  const std::string answer = convertRaw(raw, Grid::square(6));
  const int last = static_cast<int>(raw.find('A' + 35)), beforeLast = static_cast<int>(raw.find('A' + 34));
  EXPECT_EQ(answer[last], '#');
  EXPECT_EQ(tileKind(answer[beforeLast]), TileKind::End);
  EXPECT_EQ(roadLength(answer), 35);
}

TEST(RoadConvert, PortsFollowIndexStepsOnly) {
  const Grid g = Grid::square(3);
  // "C" four cells after "B": that step sets no port, so "B" ends the road and "C" gets no tile.
  EXPECT_EQ(convertRaw("AB###C###", g), "rL#######");
  // A step of +1 across the row end still sets ports (batch runs refuse such lines beforehand).
  EXPECT_EQ(convertRaw("##AB#####", g), "##rL#####");
  // Without an "A" nothing is linked.
  EXPECT_EQ(convertRaw("BC#######", g), "#########");
}

TEST(RoadConvert, HolesNearTwoPortTilesArePreferredAndOthersTurnBlank) {
  // 4x4: r H X along the top row, then V and the end tile U down column 2. Holes 3, 5 and 7 touch a
  // two-port tile; 4, 9 and 11 (and 3, 7) touch one of those; 8 and 12 to 15 touch neither.
  const Grid g = Grid::square(4);
  const std::string answer = convertRaw(
      "ABC#"
      "##D#"
      "##E#"
      "####",
      g);
  EXPECT_EQ(answer, "rHX###V###U#####");
  const EmptyCellCandidates c = emptyCellCandidates(answer, g);
  EXPECT_EQ(c.primary, (std::vector<int>{3, 5, 7}));
  EXPECT_EQ(c.secondary, (std::vector<int>{3, 4, 7, 9, 11}));
  Random random(3);
  const std::vector<int> picks = pickEmptyCells(c, 1, random);
  EXPECT_TRUE(std::find(c.primary.begin(), c.primary.end(), picks[0]) != c.primary.end());
}

TEST(RoadConvert, EmptyCellsFollowTheHoleCount) {
  const std::pair<int, int> cases[] = {{0, 1}, {2, 1},  {3, 1},  {5, 1},  {6, 2}, {7, 2},
                                       {9, 3}, {12, 4}, {14, 4}, {15, 4}, {30, 4}};
  for (const auto& [holes, empties] : cases) EXPECT_EQ(emptyCellsForHoles(holes), empties) << holes;
}

TEST(RoadConvert, RawLineProblemsAreNamed) {
  const std::pair<std::string, std::string> cases[] = {
      {"ABCD###EIHGFJ###", ""},
      {"ABC", "3 characters, not 16"},
      {"", "0 characters, not 16"},
      {"ABCD###EIHGFJ##Q", "character 'Q' at position 15 is not '#' or a road letter"},
      {"ABCD###EIHGFJ## ", "character code 32 at position 15 is not '#' or a road letter"},
      {"ABCD###EIHGFJ##A", "road letter 'A' appears twice"},
      {"ABCD###EIHGF#K##", "road letter 'J' is missing"},
      {"ABCD####IHGFJ##E", "road letters 'D' and 'E' are not on neighbouring cells"},
      {"ABCDEFGHIJKLMNOP", "road letters 'D' and 'E' are not on neighbouring cells"},
  };
  for (const auto& [line, problem] : cases) EXPECT_EQ(rawLineProblem(line, 4), problem) << line;
  EXPECT_EQ(rawLineProblem(snake(6, 36), 6), "");
}

}  // namespace
}  // namespace tw::road
