// The path level string, the eight symmetries and the key that makes copies of a level equal.
#include <gtest/gtest.h>

#include <set>

#include "rules/level.h"

namespace tw::content {
namespace {

Level parsed(std::string_view text) {
  ParsedLevel result = parseLevel(text);
  EXPECT_TRUE(result.level) << text << ": " << result.error;
  return result.level.value_or(Level{});
}

TEST(ContentLevel, ParseAndFormatRoundTrip) {
  const char* lines[] = {"A", "ABDC", "#E##DA#CB", "ABCD###EIHGFJ###", "SRONKJTQPMLIUVYZGH#WX[FAa`]\\EB#_^#DC"};
  for (const char* line : lines) EXPECT_EQ(formatLevel(parsed(line)), line);
}

TEST(ContentLevel, ParsedFieldsFollowTheCharacters) {
  const Level level = parsed("#E##DA#CB");
  EXPECT_EQ(level.n, 3);
  EXPECT_EQ(level.cells, bit(1) | bit(4) | bit(5) | bit(7) | bit(8));
  EXPECT_EQ(level.path, (std::vector<int>{5, 8, 7, 4, 1}));
}

TEST(ContentLevel, SymmetriesAreTheEightDistinctImages) {
  // A level with no symmetry of its own has eight different images, each a valid level again.
  const Level level = parsed("ABCD###EIHGFJ###");
  std::set<std::string> images;
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    const Level turned = transformLevel(level, symmetry);
    EXPECT_TRUE(isHamiltonianPath(turned.n, turned.cells, turned.path)) << symmetry;
    images.insert(formatLevel(turned));
  }
  EXPECT_EQ(images.size(), 8u);
  EXPECT_EQ(formatLevel(transformLevel(level, 0)), "ABCD###EIHGFJ###");
  // Four quarter turns are the identity.
  Level turned = level;
  for (int i = 0; i < 4; ++i) turned = transformLevel(turned, 1);
  EXPECT_EQ(turned, level);
}

TEST(ContentLevel, CanonicalKeyIgnoresRotationReflectionAndShift) {
  const Level level = parsed("ABCD###EIHGFJ###");
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    EXPECT_EQ(canonicalKey(transformLevel(level, symmetry)), canonicalKey(level)) << symmetry;
  }
  // The same 2x3 board in the top or the bottom rows of a 3x3 board.
  EXPECT_EQ(canonicalKey(parsed("ABCFED###")), canonicalKey(parsed("###ABCFED")));
  // Another start on the same cells is another level.
  EXPECT_NE(canonicalKey(parsed("ABCFED###")), canonicalKey(parsed("BCDAFE###")));
}

TEST(ContentLevel, HamiltonianPathCheck) {
  const Level level = parsed("ABDC");
  EXPECT_TRUE(isHamiltonianPath(2, level.cells, level.path));
  EXPECT_FALSE(isHamiltonianPath(2, level.cells, {0, 1, 3}));        // misses a cell
  EXPECT_FALSE(isHamiltonianPath(2, level.cells, {0, 1, 3, 2, 0}));  // visits one twice
  EXPECT_FALSE(isHamiltonianPath(2, level.cells, {0, 3, 1, 2}));     // diagonal step
  EXPECT_FALSE(isHamiltonianPath(2, level.cells, {0, 1, 3, 9}));     // off the board
}

}  // namespace
}  // namespace tw::content
