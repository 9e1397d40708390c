// The level checker: each kind of bad line by its reason and line number, and the clean-file summary.
#include <gtest/gtest.h>

#include "rules/checker.h"

namespace tw::content {
namespace {

// One refused line; the name only labels failures.
struct BadLine {
  const char* name;
  std::string line;
  const char* reason;  // a part of the expected reason
};

const BadLine kBadLines[] = {
    {"empty", "", "empty line"},
    {"length not square", "ABCDE", "length 5 is not a square"},
    {"carriage return", "ABCD###EIHGFJ###\r", "carriage return"},
    {"stray character", "ABCD###EIHG.J###", "stray character '.' at row 3 column 4"},
    {"space", "ABCD###EIHG J###", "stray character code 32 at row 3 column 4"},
    {"code past the cell count", "ABCD###EIHGFK###", "stray character 'K'"},
    {"no start", "BBCD###EIHGFJ###", "no start 'A'"},
    {"second start", "ABCD###EIHGFA###", "2 starts 'A' (at row 1 column 1 and row 4 column 1)"},
    {"code twice", "ABCD###EIHGFF###", "'F' appears twice"},
    {"broken path", "ABCD###EIHGJF###", "broken path: 'F' at row 4 column 1 does not touch 'E' at row 2 column 4"},
    {"diagonal step", "AC#B", "broken path: 'B' at row 2 column 2 does not touch 'A' at row 1 column 1"},
    {"too wide", std::string(81, '#'), "9 columns wide"},
    {"two solutions", "ABCD#GFE#HIJ##LK", "more than one solution, another is ABCD#GFE#HIL##JK"},
};

TEST(ContentChecker, EachKindOfBadLine) {
  for (const BadLine& bad : kBadLines) {
    const LineCheck check = checkLevelLine(bad.line);
    EXPECT_FALSE(check.ok) << bad.name;
    EXPECT_NE(check.reason.find(bad.reason), std::string::npos) << bad.name << ": " << check.reason;
  }
}

TEST(ContentChecker, GoodLines) {
  // Sides 1, 2, 4 and 3; a single 'A' is already a complete path.
  for (const char* line : {"A", "AB##", "ABCD###EIHGFJ###", "#E##DA#CB"}) {
    const LineCheck check = checkLevelLine(line);
    EXPECT_TRUE(check.ok) << line << ": " << check.reason;
    EXPECT_TRUE(check.reason.empty());
  }
}

TEST(ContentChecker, ReportsEachBadLineByNumber) {
  // Good lines between bad ones: each bad line is found with its own number, in order.
  std::string text;
  std::vector<int> badNumbers;
  int number = 0;
  for (const BadLine& bad : kBadLines) {
    // An entry with a newline inside would become two lines of the text and shift the numbers
    // after it.
    if (bad.line.find('\n') != std::string::npos) continue;
    text += "ABCD###EIHGFJ###\n" + bad.line + "\n";
    // Each pass adds a good line and then a bad one, so the bad lines are 2, 4, 6 and so on.
    number += 2;
    badNumbers.push_back(number);
  }
  const TextCheck check = checkLevelText(text);
  // Refused lines count as levels too, so the total is the number of lines.
  EXPECT_EQ(check.levels, number);
  // Must stop the test on a mismatch, because the loop below indexes problems by the size of
  // badNumbers.
  ASSERT_EQ(check.problems.size(), badNumbers.size());
  for (std::size_t i = 0; i < badNumbers.size(); ++i) EXPECT_EQ(check.problems[i].line, badNumbers[i]);
}

TEST(ContentChecker, MissingFinalNewlineIsReportedOnTheLastLine) {
  // The second line is a valid level by itself, so the missing newline is the only problem left to
  // report.
  const TextCheck check = checkLevelText("ABCD###EIHGFJ###\n#E##DA#CB");
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_EQ(check.problems[0].line, 2);
  EXPECT_NE(check.problems[0].reason.find("no newline"), std::string::npos);
}

TEST(ContentChecker, CleanTextSummary) {
  const TextCheck check = checkLevelText("#E##DA#CB\nABCD###EIHGFJ###\nV#DCBUTEFARS#GHQ#MLIPONKJ\n");
  // front() is evaluated only on failure, when problems has an entry.
  EXPECT_TRUE(check.problems.empty()) << check.problems.front().reason;
  EXPECT_EQ(check.levels, 3);
  EXPECT_EQ(check.minSide, 3);
  EXPECT_EQ(check.maxSide, 5);
  // The difficulty bounds are taken from the check itself, so this fixes the wording of the
  // summary and not the scores.
  EXPECT_EQ(summaryLine("p.txt", check), "p.txt: 3 levels, each with one solution; boards 3x3 to 5x5; difficulty " +
                                             std::to_string(check.minDifficulty) + " to " +
                                             std::to_string(check.maxDifficulty));
  // An empty text has no lines at all, unlike a lone newline, which would be one empty line.
  EXPECT_EQ(checkLevelText("").levels, 0);
}

}  // namespace
}  // namespace tw::content
