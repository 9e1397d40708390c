// The shipped link collections: their forms and sizes, one solution per puzzle (the stored one), lines
// that never touch themselves, difficulty rising through each collection, and the generator remaking them.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "rules/link_board.h"
#include "rules/link_generator.h"
#include "rules/link_levels.h"
#include "oracles/link_pass_text.h"
#include "rules/link_passes.h"
#include "rules/link_solver.h"
#include "rules/text_lines.h"
#include "test_support.h"

namespace tw::link {
namespace {

std::string shipped(std::string_view name) { return test::sourceText("resources/link/" + std::string(name) + ".txt"); }

// Each solved board must be a puzzle with exactly that one solution, with lines that touch only along
// themselves, and the generator's rating must never fall from one level to the next.
void expectUniqueAndRising(const std::vector<std::string>& solved, std::string_view name) {
  std::uint64_t previous = 0;
  for (std::size_t i = 0; i < solved.size(); ++i) {
    const std::string level = std::string(name) + " level " + std::to_string(i + 1);
    const SolveResult result = solveLinks(puzzleOf(solved[i]));
    EXPECT_EQ(result.count, 1) << level;
    EXPECT_EQ(result.solution, solved[i]) << level;
    EXPECT_TRUE(linesTouchOnlyAlongThemselves(solved[i])) << level;
    const SolveResult rated = rateLinks(puzzleOf(solved[i]), ~std::uint64_t{0});
    EXPECT_EQ(rated.count, 1) << level;
    EXPECT_GE(rated.analyses, previous) << level;
    previous = rated.analyses;
  }
}

std::vector<std::string> lineFormBoards(std::string_view name, int side) {
  const std::string text = shipped(name);
  const auto lines = textLines(text);
  std::vector<std::string> boards;
  for (int level = 1; level <= kPassLevels; ++level) {
    const auto read = readLineForm(lines, level);
    if (const auto* error = std::get_if<ReadError>(&read)) {
      ADD_FAILURE() << error->text(name);
      continue;
    }
    boards.push_back(std::get<LineFormLevel>(read).board);
    EXPECT_EQ(boardSide(boards.back().size()), side) << name << " level " << level;
  }
  EXPECT_EQ(findHeader(lines, kPassLevels + 1), -1) << name;
  return boards;
}

TEST(LinkShipped, LinkLevelsHoldFiftyRowFormLevelsFromFiveToNine) {
  const std::string text = shipped(kPlayerCollection);
  std::vector<std::string> solved;
  int previousSide = 5;
  for (int level = 1; level <= 50; ++level) {
    const auto read = readRowForm(text, level);
    const auto* record = std::get_if<RowFormLevel>(&read);
    ASSERT_TRUE(record) << std::get<ReadError>(read).text("LinkLevels");
    // Reading stops at a row without "#", so N rows read means every row holds one.
    const int side = boardSide(record->board.size());
    ASSERT_EQ(static_cast<int>(record->rows.size()), side) << level;
    EXPECT_GE(side, previousSide) << level;
    previousSide = side;
    std::string board;
    for (const std::string& row : record->solutionRows) board += row;
    EXPECT_EQ(puzzleOf(board), record->board) << level;
    solved.push_back(board);
  }
  EXPECT_EQ(boardSide(solved.front().size()), 5);
  EXPECT_EQ(boardSide(solved.back().size()), 9);
  expectUniqueAndRising(solved, kPlayerCollection);
}

TEST(LinkShipped, SevenBySevenCollectionPassesTheCheck) {
  const std::vector<std::string> boards = lineFormBoards(kCheckedCollection, 7);
  ASSERT_EQ(boards.size(), 120u);
  expectUniqueAndRising(boards, kCheckedCollection);
  EXPECT_EQ(runCheckPass(shipped(kCheckedCollection)).log, std::vector<std::string>{"Done!!"});
}

TEST(LinkShipped, NineByNineCollectionIsCounted) {
  const std::vector<std::string> boards = lineFormBoards(kCountedCollection, 9);
  ASSERT_EQ(boards.size(), 120u);
  expectUniqueAndRising(boards, kCountedCollection);
  std::string counts = "{";
  for (const std::string& board : boards) counts += std::to_string(CheckColorNumbers(board)) + ",";
  EXPECT_EQ(runPairCountPass(shipped(kCountedCollection)).line, counts + "}");
}

TEST(LinkShipped, GeneratorRemakesTheShippedFilesFromItsSeed) {
  const LinkCollections made = makeLinkCollections(kLinkSeed, 2);
  EXPECT_EQ(made.linkLevels, shipped(kPlayerCollection));
  EXPECT_EQ(made.linkLevels7x7, shipped(kCheckedCollection));
  EXPECT_EQ(made.dunmere9x9, shipped(kCountedCollection));
}

}  // namespace
}  // namespace tw::link
