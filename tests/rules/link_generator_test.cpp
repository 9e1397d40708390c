// The link generator: what its fillings and boards must hold, the line test it filters with, and how
// boards are picked from a pool sorted by effort.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/random.h"
#include "rules/link_board.h"
#include "rules/link_generator.h"
#include "rules/link_solver.h"

namespace tw::link {
namespace {

TEST(LinkLineShape, AcceptsOnlyLinesThatTouchAlongThemselves) {
  struct Case {
    const char* board;
    bool ok;
    const char* what;
  };
  // The boards are read row by row: "AaAB" is Aa over AB, so its first dot has an 'a' beside it
  // and its partner 'A' below, two ways on for one end of a line.
  const Case cases[] = {
      {"AaaABbbBCccCDddD", true, "straight lines"},
      {"AaaaBbbaCcbaCcBA", false, "C's dots touch across its line"},
      {"AabBaabbaCCbAccB", false, "A's line hugs itself"},
      {"AaAB", false, "a dot with two ways on"},
      {"AaaABbbBCccCDdDd", false, "a line cell past the dot"},
      {"AaaABbbBCccC#ddD", false, "a lone dot"},
      {"AaaABbb", false, "not a square"},
  };
  for (const Case& c : cases) EXPECT_EQ(linesTouchOnlyAlongThemselves(c.board), c.ok) << c.what;
}

TEST(LinkGenerator, BoardsAreFullUniqueAndWithinTheirSpec) {
  BoardSpec spec;
  spec.side = 6;
  spec.minPairs = 4;
  spec.maxPairs = 7;
  spec.rowsNeedEmpty = true;
  int made = 0;
  // Each attempt seeds its own generator from 5 and its number, so a failing board can be made
  // again from the attempt alone. An attempt may give no board, hence 200 tries for 20 boards.
  for (std::uint64_t attempt = 0; attempt < 200 && made < 20; ++attempt) {
    content::Rng rng(content::mixSeed(5, attempt));
    const auto board = tryMakeBoard(spec, rng);
    if (!board) continue;
    ++made;
    const std::string& solved = board->solved;
    ASSERT_EQ(solved.size(), 36u);
    EXPECT_EQ(solved.find(kEmpty), std::string::npos) << solved;
    EXPECT_GE(board->pairs, spec.minPairs) << solved;
    EXPECT_LE(board->pairs, spec.maxPairs) << solved;
    EXPECT_TRUE(linesTouchOnlyAlongThemselves(solved)) << solved;
    const std::string puzzle = puzzleOf(solved);
    // This is what rowsNeedEmpty asks for. The row form knows a board row by its '#', so a puzzle
    // row full of dots would end the board early.
    for (int row = 0; row < 6; ++row) EXPECT_NE(puzzle.substr(row * 6, 6).find(kEmpty), std::string::npos) << solved;
    for (int colour = 0; colour < board->pairs; ++colour) {
      const char letter = static_cast<char>('a' + colour);
      // Dots count as well as line cells, since both fold to the same small letter. The colours
      // must also run from 'a' without a gap: 4 pairs use 'a' to 'd'.
      const auto cells = std::count_if(solved.begin(), solved.end(), [&](char c) { return toLower(c) == letter; });
      EXPECT_GE(cells, spec.minLine) << solved;
    }
    const SolveResult result = solveLinks(puzzle);
    EXPECT_EQ(result.count, 1) << solved;
    EXPECT_EQ(result.solution, solved);
    EXPECT_EQ(rateLinks(puzzle, ~std::uint64_t{0}).analyses, board->effort);
  }
  // Without this floor the test would pass even if no attempt gave a board.
  EXPECT_GE(made, 10);
}

TEST(LinkGenerator, PoolsAreSortedByEffortAndPicksSpreadOverThem) {
  BoardSpec spec;
  spec.side = 5;
  spec.minPairs = 3;
  spec.maxPairs = 6;
  const auto pool = generatePool(spec, 30, 11, 2);
  ASSERT_EQ(pool.size(), 30u);
  EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end(),
                             [](const RatedBoard& a, const RatedBoard& b) { return a.effort < b.effort; }));
  // Only the last argument differs from the call above, and it must not change which board comes
  // first.
  EXPECT_EQ(generatePool(spec, 30, 11, 1).front().solved, pool.front().solved);
  // Four picks from 30 boards must take in both ends of the effort order.
  const auto picked = spreadPick(pool, 4);
  ASSERT_EQ(picked.size(), 4u);
  EXPECT_EQ(picked.front().solved, pool.front().solved);
  EXPECT_EQ(picked.back().solved, pool.back().solved);
  EXPECT_TRUE(spreadPick({}, 3).empty());
}

}  // namespace
}  // namespace tw::link
