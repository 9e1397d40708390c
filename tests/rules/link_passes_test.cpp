// The link collection passes: the good-level walk, the check pass and the pair counts, and the whole
// passes and editor writes as the screens and tools run them, with their files and log lines.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "rules/link_levels.h"
#include "oracles/link_pass_text.h"
#include "rules/link_passes.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace tw::link {
namespace {

// Each row is one colour's finished line, so the board has four pairs. collection() uses it for
// levels not overridden, which is why the expected counts below are mostly 4.
constexpr const char* kGood = "AaaABbbBCccCDddD";
// All 16 cells are coloured, yet C's dots are neighbours at cells 9 and 10 while its line runs 9,
// 13, 14, 10. That shortcut between the dots is what makes the walk reject a properly solved
// board.
constexpr const char* kGood3 = "AabBaabbaCCbAccB";
// The solved row-form example, and a board whose every line is joined but two "b" cells lie on none.
constexpr const char* kStrayCell = "AaaABbbBCCbbDddD";

// One colour snaking along the rows of an n x n board, dots at both ends.
std::string snake(int n) {
  std::string board(n * n, 'a');
  // Rows alternate direction, so the end corner depends on parity: for n = 7 the last row runs
  // rightwards and ends at 6 * 7 + 6 = 48, for n = 8 it runs leftwards and ends at 7 * 8 = 56.
  const int last = (n - 1) * n + (n % 2 ? n - 1 : 0);
  board[0] = board[last] = 'A';
  return board;
}

// A line-form collection of levels 1 to 120; `boards` overrides levels, `skip` leaves records out.
std::string collection(const std::map<int, std::string>& boards = {}, const std::vector<int>& skip = {}) {
  std::string text;
  for (int level = 1; level <= kPassLevels; ++level) {
    // Skipping wins over an override for the same level. The record is left out whole, so later
    // records move up and their line numbers in error messages shift by three.
    if (std::find(skip.begin(), skip.end(), level) != skip.end()) continue;
    const auto found = boards.find(level);
    text += lineFormRecord(level, found == boards.end() ? std::string(kGood) : found->second);
  }
  return text;
}

TEST(LinkGoodLevel, WalksEveryColourFromItsFirstDot) {
  struct Case {
    std::string board;
    bool good;
    const char* what;
  };
  const Case cases[] = {
      {kGood, true, "four straight lines"},
      {"AaaaBbbaCcbaCcBA", true, "lines that turn"},
      {kGood3, false, "dots side by side: the walk steps straight across, the line's cells stay empty"},
      {"AA##BbbBCccCDddD", false, "every walk ends but two cells stay empty"},
      {"AaaaBbbBCccCDddD", false, "a single A"},
      {kStrayCell, false, "a b cell that no walk reaches"},
      {snake(7), true, "a line of 49 cells"},
      {snake(8), false, "a line longer than 51 steps"},
      {"", false, "no board"},
  };
  for (const Case& c : cases) {
    // A new walk for each case keeps the counters and positions of one board from reaching the
    // next.
    GoodLevelWalk walk;
    EXPECT_EQ(walk.CheckIsGoodLevel(c.board), c.good) << c.what;
  }
  GoodLevelWalk walk;
  walk.CheckIsGoodLevel(kGood);
  // The board holds eight upper-case letters, but the expected count is one per colour, not one
  // per dot.
  EXPECT_EQ(walk.UpperLetterCount, 4);
  EXPECT_EQ(walk.CompletedLineCount, 4);
  EXPECT_TRUE(walk.CompletedAllLines(0));
  // After the call for colour 0 the positions describe A's row, cells 0 to 3: the walk ended on
  // the dot at 3 and came from cell 2.
  EXPECT_EQ(walk.EndPosition, 3);
  EXPECT_EQ(walk.PrePosition, 2);
}

TEST(LinkCheckPass, LogsEachBadLevelThenDone) {
  struct Case {
    std::string text;
    std::vector<std::string> log;
    const char* what;
  };
  // Level 6 is broken on purpose in the third case: the missing level 7 is tested with level 6's
  // board, and a good board there would leave no log line to show the reuse. In the last case the
  // unusable board adds a second line with the reason, and the pass still goes on to the end.
  const Case cases[] = {
      {collection(), {"Done!!"}, "all good"},
      {collection({{5, kStrayCell}}), {"Level 5 : Bad", "Done!!"}, "level 5 broken"},
      {collection({{6, kStrayCell}}, {7}),
       {"Level 6 : Bad", "Level 7 : Bad", "Done!!"},
       "a missing level is tested with the board before it"},
      {collection({{3, "AaBbA"}}),
       {"Level 3 : Bad", "line 8: level 3: board length 5 is not a square", "Done!!"},
       "a board that is no link board"},
  };
  for (const Case& c : cases) {
    const PassResult result = runCheckPass(c.text);
    // Bad levels are findings, not failures: they appear in the log while the error stays empty.
    EXPECT_FALSE(result.error) << c.what;
    EXPECT_EQ(result.log, c.log) << c.what;
  }
}

TEST(LinkPasses, StopWithOneLineWhenLevelOneIsMissingOrAHeaderEndsTheText) {
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {collection({}, {1}), "no record for level 1"},
      {collection({}, {120}) + "Level 120", "line 358: level 120: header on the last line, no board after it"},
      {"", "no record for level 1"},
  };
  for (const Case& c : cases) {
    const PassResult check = runCheckPass(c.text);
    // Stops the test here when there is no error, because the next line dereferences it.
    ASSERT_TRUE(check.error) << c.error;
    EXPECT_EQ(check.error->text(), c.error);
    // The emptiness test must come first, since back() on an empty vector is undefined.
    EXPECT_TRUE(check.log.empty() || check.log.back() != "Done!!");
    const PairCountResult count = runPairCountPass(c.text);
    ASSERT_TRUE(count.pass.error) << c.error;
    EXPECT_EQ(count.pass.error->text(), c.error);
    // A failed count hands back no partial line, even when the error comes at the last level.
    EXPECT_EQ(count.line, "");
  }
}

TEST(LinkPairCount, CountsUpperCaseLettersInPairs) {
  // Four upper-case letters make two pairs; the lower-case "a" is not counted. In the next check
  // three letters give 1, as the odd one is dropped.
  EXPECT_EQ(CheckColorNumbers("AB#aBA##########"), 2);
  EXPECT_EQ(CheckColorNumbers("AAB#"), 1);
  EXPECT_EQ(CheckColorNumbers("####"), 0);

  // Ten, twelve, fourteen and fourteen dots give 5, 6, 7 and 7. Level 5 has no record and repeats
  // level 4's 7, and the remaining levels hold kGood with 4. The comma after the last count stays
  // before the closing brace.
  const PairCountResult result = runPairCountPass(collection(
      {{1, "AABBCCDDEE######"}, {2, "AABBCCDDEEFF####"}, {3, "AABBCCDDEEFFGG##"}, {4, "AABBCCDDEEFFGG##"}}, {5}));
  ASSERT_FALSE(result.pass.error);
  std::string expected = "{5,6,7,7,7,";
  for (int level = 6; level <= kPassLevels; ++level) expected += "4,";
  EXPECT_EQ(result.line, expected + "}");
  EXPECT_EQ(result.pass.log, std::vector<std::string>{"Done!!"});

  const PairCountResult bad = runPairCountPass(collection({{2, "AABBC"}}));
  ASSERT_TRUE(bad.pass.error);
  EXPECT_EQ(bad.pass.error->text(), "line 5: level 2: board length 5 is not a square");
}

// Runs the passes against resources held in a map, a log kept in a vector and files in a temporary
// folder. The callbacks look at the members when called, so a test may change resources_ or clear
// log_ between runs.
class LinkIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    io_.readResource = [this](const std::string& name) -> std::optional<std::string> {
      const auto found = resources_.find(name);
      if (found == resources_.end()) return std::nullopt;
      return found->second;
    };
    io_.log = [this](const std::string& line) { log_.push_back(line); };
    io_.dataDir = dir_.string();
  }
  std::string read(const std::string& name) const { return test::readText(temp_.file(name)); }

  template <class Run>
  StepResult run() {
    Run pass(io_);
    return runToEnd(pass);
  }

  test::TempDir temp_;
  // Must stay below temp_: members are initialised in declaration order, and this one reads
  // temp_'s path.
  fs::path dir_ = temp_.path();
  std::map<std::string, std::string> resources_;
  std::vector<std::string> log_;
  LinkIo io_;
};

TEST_F(LinkIoTest, PairCountsAppendOneLinePerRun) {
  // The boards are 4x4 in spite of the resource's name; the run counts them without asking for a
  // side of 9.
  resources_["DunmereLevels9x9"] = collection();
  std::string line = "{";
  for (int level = 1; level <= kPassLevels; ++level) line += "4,";
  line += "}\n";
  EXPECT_EQ(run<CountPairsRun>(), StepResult::Done);
  EXPECT_EQ(run<CountPairsRun>(), StepResult::Done);
  EXPECT_EQ(read("DunmereLevelLineData.txt"), line + line);
  EXPECT_EQ(log_, (std::vector<std::string>{"Done!!", "Done!!"}));
}

TEST_F(LinkIoTest, FailuresLogOneLineAndReportIt) {
  CheckLinksRun missing(io_);
  EXPECT_EQ(runToEnd(missing), StepResult::Failed);
  // The report and the log must carry the same text, so a screen showing one agrees with the
  // other.
  EXPECT_EQ(missing.report().error, "resource LinkLevels7x7 not found (LinkLevels7x7.txt in the resource folders)");
  EXPECT_EQ(log_, std::vector<std::string>{missing.report().error});

  log_.clear();
  resources_["LinkLevels7x7"] = collection({}, {1});
  EXPECT_EQ(run<CheckLinksRun>(), StepResult::Failed);
  EXPECT_EQ(log_, std::vector<std::string>{"LinkLevels7x7: no record for level 1"});

  log_.clear();
  resources_["DunmereLevels9x9"] = collection();
  // This folder does not exist, so the append fails after the counting itself has succeeded.
  io_.dataDir = (dir_ / "missing-folder").string();
  CountPairsRun unwritable(io_);
  EXPECT_EQ(runToEnd(unwritable), StepResult::Failed);
  // An assertion rather than an expectation, because log_[0] is read next.
  ASSERT_EQ(log_.size(), 1u) << "no Done!! after a failed write";
  EXPECT_EQ(log_[0], unwritable.report().error);
  EXPECT_NE(log_[0].find("DunmereLevelLineData.txt"), std::string::npos) << log_[0];

  log_.clear();
  const std::vector<std::string> record = roadEditorRecord("Solution", "12", "W###############");
  EXPECT_FALSE(appendEditorRecord(io_, kRoadEditorFile, record).ok);
  EXPECT_EQ(log_.size(), 1u);
  // With the real folder restored, the same record goes through, and the failed attempt has left
  // nothing in the file.
  io_.dataDir = dir_.string();
  EXPECT_TRUE(appendEditorRecord(io_, kRoadEditorFile, record).ok);
  EXPECT_EQ(read("Fennick_Brisa.data"), "\nSolution 12\nW###############\n\n");
}

// The appends of the passes and the editors give a file whose last line was cut its line break first.
TEST_F(LinkIoTest, AppendsStartOnANewLineAfterACutLastLine) {
  test::writeText(temp_.file("DunmereLevelLineData.txt"), "junk");
  test::writeText(temp_.file("LineLevelData.data"), "\nLevel 3\nAB");
  resources_["DunmereLevels9x9"] = collection();
  EXPECT_EQ(run<CountPairsRun>(), StepResult::Done);
  EXPECT_TRUE(read("DunmereLevelLineData.txt").starts_with("junk\n{4,4,")) << read("DunmereLevelLineData.txt");
  EXPECT_TRUE(appendEditorRecord(io_, kLinkEditorFile, {"", "Level 4", "CD"}).ok);
  // Of the two line breaks after "AB", the first finishes the cut line and the second is the
  // record's own empty first line.
  EXPECT_EQ(read("LineLevelData.data"), "\nLevel 3\nAB\n\nLevel 4\nCD\n");
}

TEST_F(LinkIoTest, CheckPassCountsBadLevelsTenLevelsAStep) {
  // Levels 5 and 9 fall in the first batch of ten and 15 in the second, so the log after one batch
  // shows where it stopped.
  resources_["LinkLevels7x7"] = collection({{5, kStrayCell}, {9, kStrayCell}, {15, kStrayCell}});
  CheckLinksRun check(io_);
  EXPECT_EQ(check.step(), StepResult::Working) << "the first step reads the collection";
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(check.step(), StepResult::Working);
  EXPECT_EQ(check.done(), 10);
  EXPECT_EQ(log_, (std::vector<std::string>{"Level 5 : Bad", "Level 9 : Bad"}));
  EXPECT_EQ(runToEnd(check), StepResult::Done);
  EXPECT_EQ(check.badLevels(), 3);
  EXPECT_EQ(log_, (std::vector<std::string>{"Level 5 : Bad", "Level 9 : Bad", "Level 15 : Bad", "Done!!"}));
}

TEST_F(LinkIoTest, PlayerLevelNamesWhatIsMissing) {
  struct Case {
    std::optional<std::string> text;
    int level;
    const char* message;
  };
  const Case cases[] = {
      {std::nullopt, 1, "resource LinkLevels not found (LinkLevels.txt in the resource folders)"},
      {"Level 1\n4x4\nA##B\n####\n#CC#\nA##B\n\n", 7, "LinkLevels: no record for level 7"},
      {"Level 1\n4x4\nA##B\n", 1,
       "LinkLevels line 3: level 1: the record is cut short: the text ends after 1 board rows"},
      // Boards nobody can finish: a letter on one cell, or on three (the first such letter is named).
      {"Level 1\n4x4\nA##B\n####\n#CC#\n###B\n\n", 1, "LinkLevels line 3: level 1: dot 'A' stands on 1 cells, not 2"},
      {"Level 3\n4x4\nA##B\n#C##\n#CC#\nA#DB\n\n", 3, "LinkLevels line 3: level 3: dot 'C' stands on 3 cells, not 2"},
  };
  for (const Case& c : cases) {
    log_.clear();
    // Removes the previous case's text, so a case without text really meets a missing resource.
    resources_.erase("LinkLevels");
    if (c.text) resources_["LinkLevels"] = *c.text;
    const auto read = readPlayerLevel(io_, c.level);
    // std::get throws when the variant holds the other type, so the test has to stop here on a
    // mismatch.
    ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << c.message;
    EXPECT_EQ(std::get<ReadError>(read).text(), c.message);
    EXPECT_EQ(log_, std::vector<std::string>{c.message});
  }
  // A bad level spoils only itself.
  resources_["LinkLevels"] = "Level 1\n4x4\nA##B\n####\n#CC#\n###B\n\nLevel 2\n4x4\nA##B\n####\n#CC#\nA##B\n\n";
  // Level 1 has a lone A, but a read judges the requested record and passes over the others.
  const auto good = readPlayerLevel(io_, 2);
  ASSERT_TRUE(std::holds_alternative<RowFormLevel>(good));
  EXPECT_EQ(std::get<RowFormLevel>(good).board, "A##B#####CC#A##B");
}

TEST_F(LinkIoTest, ThePlayerShowsALineFormCollectionsPuzzles) {
  // The passes' form: the solved board on the header's next line; the player starts from its puzzle.
  resources_["LinkLevels"] = "Level 1\nAabBaabbaCCbAccB\n\nLevel 2\nA##B#####CC#A##B\n\n";
  for (int level : {1, 2}) {
    const auto read = readPlayerLevel(io_, level);
    // The message is evaluated only when the assertion fails, and then the variant does hold a
    // ReadError, so std::get is valid there.
    ASSERT_TRUE(std::holds_alternative<RowFormLevel>(read)) << std::get<ReadError>(read).text();
    const RowFormLevel& record = std::get<RowFormLevel>(read);
    EXPECT_EQ(record.board, "A##B#####CC#A##B");
    EXPECT_EQ(record.rows, (std::vector<std::string>{"A##B", "####", "#CC#", "A##B"}));
    EXPECT_EQ(record.headerLine, level == 1 ? 1 : 4);
    // Level 1 is stored solved, so its four rows are kept as the solution; level 2 is stored as a
    // bare puzzle and has none to keep.
    EXPECT_EQ(record.solutionRows.size(), level == 1 ? 4u : 0u);
  }
  EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace tw::link
