// The six shipped level packs: every line checked, sizes and order as planned, and made by the tool.
#include <gtest/gtest.h>

#include <set>

#include "rules/checker.h"
#include "rules/generator.h"
#include "rules/packs.h"
#include "test_support.h"

namespace tw::content {
namespace {

using test::linesOf;
using test::readText;

// Reads the shipped pack files and holds them against the rules code: each line must pass the
// checker, difficulty must rise, keys must differ across packs, and the first pack must equal what
// the generator makes from the shipped seed. The tests share no state; each builds its paths here
// and loads the files anew.
std::string shippedPath(int number) { return test::sourcePath("resources/levels/" + packFileName(number)); }

TEST(ContentShipped, EveryPackPassesTheChecker) {
  for (int number = 1; number <= kPackCount; ++number) {
    const std::string path = shippedPath(number);
    const std::string text = readText(path);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_EQ(text.back(), '\n') << path;
    EXPECT_EQ(text.find('\r'), std::string::npos) << path;
    const TextCheck check = checkLevelText(text);
    EXPECT_EQ(check.levels, kLevelsPerPack) << path;
    for (const LineProblem& problem : check.problems)
      ADD_FAILURE() << path << ":" << problem.line << ": " << problem.reason;
    EXPECT_LE(check.maxSide, 6) << path;
  }
}

TEST(ContentShipped, DifficultyRisesWithinAndAcrossPacks) {
  // Equal difficulties may follow each other. Across packs only the last level of each is
  // compared, so a pack may open easier than the one before it ended.
  int previousTop = 0;
  int highest = 0;
  for (int number = 1; number <= kPackCount; ++number) {
    const std::vector<std::string> levels = linesOf(readText(shippedPath(number)));
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kLevelsPerPack));
    int previous = -1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const LineCheck check = checkLevelLine(levels[i]);
      ASSERT_TRUE(check.ok) << number << ":" << i + 1;
      EXPECT_GE(check.difficulty, previous) << packFileName(number) << ":" << i + 1;
      previous = check.difficulty;
      highest = std::max(highest, check.difficulty);
    }
    EXPECT_GE(previous, previousTop) << packFileName(number);
    previousTop = previous;
  }
  // Practice opens with a small board where every wrong move shows at once; Extreme ends on the hardest.
  const ParsedLevel first = parseLevel(linesOf(readText(shippedPath(1))).front());
  ASSERT_TRUE(first.level);
  EXPECT_EQ(first.level->n, 3);
  // A level whose wrong moves all fail the glance checks scores just its cell count, as the
  // ten-cell corridor ABCD###EIHGFJ### scores 10.
  EXPECT_EQ(levelDifficulty(*first.level), popcount(first.level->cells));
  EXPECT_EQ(previousTop, highest);
}

TEST(ContentShipped, NoLevelTwiceAcrossPacksEvenTurned) {
  std::set<std::string> keys;
  for (int number = 1; number <= kPackCount; ++number) {
    const std::vector<std::string> levels = linesOf(readText(shippedPath(number)));
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const ParsedLevel parsed = parseLevel(levels[i]);
      ASSERT_TRUE(parsed.level) << number << ":" << i + 1;
      // The key is the same for all eight turns and reflections, so a turned copy fails to insert.
      EXPECT_TRUE(keys.insert(canonicalKey(*parsed.level)).second) << packFileName(number) << ":" << i + 1;
    }
  }
}

TEST(ContentShipped, PracticeIsWhatTheToolMakesFromTheShippedSeed) {
  // Practice needs only the two smallest pools, so this stays quick.
  const auto packs = makePacks({1}, kShippedSeed, 2);
  std::string text;
  for (const RatedLevel& rated : packs.at(1)) text += formatLevel(rated.level) + "\n";
  // Compared byte for byte: a generator change that alters a level or the order fails here, even
  // if every level stays valid.
  EXPECT_EQ(text, readText(shippedPath(1)));
}

}  // namespace
}  // namespace tw::content
