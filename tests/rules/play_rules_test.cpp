// The play screen's rules over cell indices: neighbours, drag steps, cuts, unlocks, move records, shared readers.
#include "rules/play_rules.h"

#include <gtest/gtest.h>

#include "rules/basics.h"
#include "rules/board.h"
#include "rules/grid.h"
#include "rules/level.h"

namespace tw::play {
namespace {

// Cells are numbered row by row, so on side 3 cells 2 and 3 are adjacent numbers but lie in
// different rows. On side 8, 56 and 63 share a row but are seven columns apart, so sharing a row
// is not enough.
TEST(PlayRules, NeighboursAreOneStepAlongOneAxisWithoutWrapping) {
  struct Case {
    int a, b, n;
    bool expected;
  } cases[] = {
      {0, 1, 3, true},   {0, 3, 3, true},   {4, 1, 3, true},    {2, 3, 3, false},  // 2 ends row 0, 3 starts row 1
      {0, 4, 3, false},  {4, 4, 3, false},  {0, 2, 3, false},   {8, 9, 3, false},  // off the board
      {-1, 0, 3, false}, {63, 62, 8, true}, {56, 63, 8, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Grid::square(c.n).areNeighbours(c.a, c.b), c.expected) << c.a << "," << c.b << " n=" << c.n;
}

// Levels count from 1, so level 1 is entry 0. Completing it sets that entry to 1 and raises the
// following entry from -1 to 0, while a 1 already there stays. A level outside the array changes
// nothing.
TEST(PlayRules, CompletingALevelOpensOnlyALockedNextLevel) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> before;
    int level;
    std::vector<std::int32_t> after;
  } cases[] = {
      {"opens the next", {0, -1, -1}, 1, {1, 0, -1}},
      {"keeps a completed next", {0, 1, -1}, 1, {1, 1, -1}},
      {"last in the array", {1, 1, 0}, 3, {1, 1, 1}},
      {"outside", {0, -1}, 3, {0, -1}},
      {"zero", {0, -1}, 0, {0, -1}},
  };
  // The case is taken by non-const reference because completeLevel edits the array in place.
  for (Case& c : cases) {
    completeLevel(c.before, c.level);
    EXPECT_EQ(c.before, c.after) << c.what;
  }
  // One entry more than a pack holds, so the rule that a pack's last level opens nothing is tested
  // by level number and not by the end of the array.
  std::vector<std::int32_t> pack(kLevelsPerPack + 1, -1);
  completeLevel(pack, kLevelsPerPack);
  EXPECT_EQ(pack[kLevelsPerPack], -1) << "the last level of a pack opens nothing";
}

// The two directions differ at a pack's edge: next goes from {2, 300} to {3, 1}, but previous
// stays at {4, 1} and does not go back into pack 3.
TEST(PlayRules, NextAndPreviousLevelStayInsideThePacks) {
  struct Case {
    const char* what;
    LevelChoice at, next, previous;
    bool last;
  } cases[] = {
      {"inside a pack", {1, 7}, {1, 8}, {1, 6}, false},
      {"first level", {4, 1}, {4, 2}, {4, 1}, false},
      {"last level goes on to the next pack", {2, 300}, {3, 1}, {2, 299}, false},
      {"last level of the fifth pack", {5, 300}, {6, 1}, {5, 299}, false},
      {"last level of the last pack stays", {6, 300}, {6, 300}, {6, 299}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nextLevel(c.at), c.next) << c.what;
    EXPECT_EQ(previousLevel(c.at), c.previous) << c.what;
    EXPECT_EQ(isLastLevel(c.at), c.last) << c.what;
  }
}

// Levels 4 and 6 give opposite answers in packs 3 and 4, so mixing up the packs' rates fails here.
// Packs 0 and 7 do not exist and give no advert.
TEST(PlayRules, AdvertsFollowEachPacksRate) {
  struct Case {
    int pack, level;
    bool advert;
  } cases[] = {
      {1, 10, true}, {1, 11, false}, {2, 16, true}, {2, 12, false}, {3, 6, true},   {3, 4, false},  {4, 4, true},
      {4, 6, false}, {5, 3, true},   {6, 3, true},  {6, 4, false},  {0, 30, false}, {7, 30, false},
  };
  for (const Case& c : cases) EXPECT_EQ(advertAfterLevel(c.pack, c.level), c.advert) << c.pack << "/" << c.level;
}

// The result is the index of the header line. The whole number must match: 12 must not stop at
// "Level 1", nor 2 at "Level 12". A trailing carriage return or space is ignored.
TEST(SharedReaders, LinesPacksAndLevelRecords) {
  std::vector<std::string> lines{"Level 1", "AB", "Level 12\r", "CD", "Level 2 "};
  EXPECT_EQ(findLevelRecord(lines, 12), 2u);
  EXPECT_EQ(findLevelRecord(lines, 2), 4u);
  EXPECT_FALSE(findLevelRecord(lines, 3).has_value());
  ASSERT_NE(packInfo(6), nullptr);
  EXPECT_EQ(packInfo(6)->resource, "Corvale_Levels_Extreme");
  EXPECT_EQ(packInfo(0), nullptr);
  EXPECT_EQ(packResourceName(7), "");
}

// A full 8x8 board has codes up to 0x80: the reader and the hint must index them unsigned.
TEST(SharedReaders, AnEightByEightLevelWithoutHolesReadsWhole) {
  std::string line(64, '#');
  for (int k = 0; k < 64; ++k) {
    // Odd rows run backwards so that consecutive codes stay neighbours: k = 7 ends row 0 at cell
    // 7, and k = 8 lands on cell 15 right below it.
    int row = k / 8, col = row % 2 == 0 ? k % 8 : 7 - k % 8;  // a snake through every row
    line[row * 8 + col] = static_cast<char>(65 + k);
  }
  content::ParsedLevel parsed = content::parseLevel(line);
  ASSERT_TRUE(parsed.level.has_value()) << parsed.error;
  EXPECT_EQ(parsed.level->path.size(), 64u);
  EXPECT_EQ(solutionCells(line).size(), 64u);
}

// Both -1 and 0 count as not completed. The 301st entry is ignored even though it is 1.
TEST(PlayRules, CompletedLevelsCountsValuesAboveZeroWithinThePack) {
  std::vector<std::int32_t> progress(kLevelsPerPack, -1);
  EXPECT_EQ(completedLevels(progress), 0);
  progress[0] = 1;
  progress[1] = 0;
  progress[kLevelsPerPack - 1] = 1;
  EXPECT_EQ(completedLevels(progress), 2);
  progress.push_back(1);  // beyond the pack's levels: not one of them
  EXPECT_EQ(completedLevels(progress), 2);
  EXPECT_EQ(completedLevels({}), 0);
  EXPECT_EQ(completedOfPack(2), "2/300");
}

}  // namespace
}  // namespace tw::play
