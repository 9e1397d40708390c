// Generated levels: one solution each, a dead end as the last cell, distinct pools, fixed by the seed.
#include <gtest/gtest.h>

#include <set>

#include "rules/generator.h"
#include "rules/packs.h"
#include "rules/solver.h"

namespace tw::content {
namespace {

TEST(ContentGenerator, AttemptsGiveUniqueLevelsEndingInADeadEnd) {
  Rng rng(3);
  int made = 0;
  for (int attempt = 0; attempt < 4000 && made < 60; ++attempt) {
    const int side = 3 + attempt % 4;
    const auto rated = tryMakeLevel(side, rng.below(5), rng);
    if (!rated) continue;
    ++made;
    const Level& level = rated->level;
    const std::string text = formatLevel(level);
    ASSERT_TRUE(isHamiltonianPath(level.n, level.cells, level.path)) << text;
    const SolveResult solved = solve(level, 3);
    ASSERT_EQ(solved.solutions, 1) << text;
    EXPECT_EQ(solved.paths.front(), level.path) << text;
    const int last = level.path.back();
    EXPECT_EQ(popcount(BoardMasks::of(side).neighbours[last] & level.cells), 1) << text;
    EXPECT_GT(2 * popcount(level.cells), side * side) << text;
    EXPECT_EQ(rated->difficulty, levelDifficulty(level));
    EXPECT_EQ(rated->key, canonicalKey(level));
  }
  EXPECT_EQ(made, 60);
}

TEST(ContentGenerator, PoolIsDistinctSortedAndFixedBySeed) {
  const PoolSpec spec{5, 0, 5, 80, 100'000};
  const std::vector<RatedLevel> pool = generatePool(spec, 42, 2);
  ASSERT_EQ(pool.size(), 80u);
  std::set<std::string> keys;
  for (const RatedLevel& rated : pool) {
    // Distinct also under the eight symmetries: recompute the key of every image.
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
      EXPECT_EQ(canonicalKey(transformLevel(rated.level, symmetry)), rated.key);
    }
    EXPECT_TRUE(keys.insert(rated.key).second) << formatLevel(rated.level);
    EXPECT_EQ(solve(rated.level, 2).solutions, 1) << formatLevel(rated.level);
  }
  EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end(), easierThan));

  // The same pool whatever the number of threads; another seed gives another pool.
  const std::vector<RatedLevel> single = generatePool(spec, 42, 1);
  ASSERT_EQ(single.size(), pool.size());
  for (std::size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(single[i].key, pool[i].key) << i;
  std::set<std::string> otherKeys;
  for (const RatedLevel& rated : generatePool(spec, 43, 2)) otherKeys.insert(rated.key);
  EXPECT_NE(otherKeys, keys);
}

TEST(ContentGenerator, PoolStopsAfterItsAttempts) {
  // 3x3 boards hold only a few dozen unique levels; the pool ends with those it found.
  const std::vector<RatedLevel> pool = generatePool({3, 0, 3, 500, 20'000}, 1, 2);
  EXPECT_GT(pool.size(), 5u);
  EXPECT_LT(pool.size(), 500u);
}

TEST(ContentPacks, AssembleTakesEvenlySpacedSlicesInRisingOrder) {
  // A pool of 100 levels with difficulty equal to their rank.
  std::map<int, std::vector<RatedLevel>> pools;
  for (int i = 0; i < 100; ++i) {
    RatedLevel rated;
    rated.level.n = 4;
    rated.difficulty = i;
    rated.key = std::to_string(1000 + i);
    pools[4].push_back(rated);
  }
  const PackSpec spec{1, "Test", {{4, 5, 0.5, 1.0}, {4, 0, 0.0, 0.2}}};
  const std::vector<RatedLevel> pack = assemblePack(spec, pools, 10);
  std::vector<int> difficulties;
  for (const RatedLevel& rated : pack) difficulties.push_back(rated.difficulty);
  // Five from 50..99 including both ends, then the fill: five from 0..19.
  EXPECT_EQ(difficulties, (std::vector<int>{0, 4, 9, 14, 19, 50, 62, 74, 86, 99}));
}

TEST(ContentPacks, SpecsCoverSixPacksWithoutOverlappingSlices) {
  std::map<int, std::vector<std::pair<double, double>>> slices;
  for (int number = 1; number <= kPackCount; ++number) {
    const PackSpec& spec = packSpecs()[number - 1];
    EXPECT_EQ(spec.number, number);
    for (const PackSegment& segment : spec.segments) {
      EXPECT_LE(segment.side, 6) << spec.name;
      EXPECT_LT(segment.from, segment.to) << spec.name;
      slices[segment.side].push_back({segment.from, segment.to});
    }
  }
  for (auto& [side, ranges] : slices) {
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 1; i < ranges.size(); ++i) EXPECT_LE(ranges[i - 1].second, ranges[i].first) << side;
  }
  EXPECT_EQ(packFileName(1), "Corvale_Levels_Practice.txt");
  EXPECT_EQ(packFileName(6), "Corvale_Levels_Extreme.txt");
}

}  // namespace
}  // namespace tw::content
