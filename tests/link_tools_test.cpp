// The link batch tools from outside: check-links and count-pairs on the shipped and on broken collections,
// solve-links on puzzle files, make-links remaking the shipped files, and their one-line errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "cli_helpers.h"
#include "rules/link_levels.h"
#include "rules/link_passes.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::linesOf;
using test::readText;
using test::runTrottaway;

// Reads the collection from the source tree, so the tests compare the tool's output with the files
// as they are shipped.
std::string shippedLink(const std::string& name) { return test::sourceText("resources/link/" + name + ".txt"); }

// Counts newline characters, so a message is one line when the count is 1 and its newline is
// there; text with no newline at the end counts one less.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// A copy of the shipped collection `name` in `dir`, with `edit` applied to its lines.
void writeCopy(const std::string& dir, const std::string& name,
               const std::function<void(std::vector<std::string>&)>& edit) {
  // The edit works on a copy in memory, so the shipped file is never touched. The same base name
  // is kept because the tool is later pointed at `dir` through --resources and looks the
  // collection up by that name.
  std::vector<std::string> lines = linesOf(shippedLink(name));
  edit(lines);
  // Binary mode keeps the newlines as written on each platform. The stream closes when the
  // function returns, so the copy is complete before a tool reads it.
  std::ofstream out(dir + "/" + name + ".txt", std::ios::binary);
  // Newlines go between lines and none follows the last, so an edit that leaves a header as the
  // last line gives a file that really ends there.
  for (std::size_t i = 0; i < lines.size(); ++i) out << lines[i] << (i + 1 < lines.size() ? "\n" : "");
}

// The index of the board line of `level` in a line-form collection.
std::size_t boardLine(const std::vector<std::string>& lines, int level) {
  // The views point into `lines` and live just for this search. The level must be present in the
  // collection, since callers use the result as an index without checking it.
  std::vector<std::string_view> views(lines.begin(), lines.end());
  return static_cast<std::size_t>(link::findHeader(views, level) + 1);
}

// The data folder is a temporary one, so the run leaves nothing in the user's own. The exit
// status, stderr and the log must agree that no level is bad.
TEST(LinkTools, CheckLinksPassesTheShippedCollection) {
  test::TempDir d;
  const std::string log = d.path() + "/log.txt";
  const auto r = runTrottaway({"tool", "check-links", "--log", log, "--data-dir", d.path()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string logged = readText(log);
  EXPECT_NE(logged.find("Done!!"), std::string::npos) << logged;
  EXPECT_EQ(logged.find("Bad"), std::string::npos) << logged;
}

TEST(LinkTools, CheckLinksNamesTheOneBrokenLevel) {
  test::TempDir d;
  // Level 5's first line cell becomes the letter of another colour: that line no longer reaches its dot.
  writeCopy(d.path(), "LinkLevels7x7", [](std::vector<std::string>& lines) {
    std::string& board = lines[boardLine(lines, 5)];
    // Capitals are the dots and small letters the cells of the lines between them, so the search
    // skips the dots and the spoiled board keeps all its pairs.
    const auto cell = board.find_first_of("abcdefghijklmnop");
    // An 'a' becomes 'b' and any other letter becomes 'a', so the cell changes whatever it held.
    board[cell] = board[cell] == 'a' ? 'b' : 'a';
  });
  const std::string log = d.path() + "/log.txt";
  const auto r = runTrottaway({"tool", "check-links", "--resources", d.path(), "--log", log, "--data-dir", d.path()});
  EXPECT_EQ(r.status, 1) << "a bad level fails the check";
  EXPECT_EQ(r.err, "trottaway tool check-links: 1 bad level in LinkLevels7x7\n");
  // Gathers each line that mentions "Bad" instead of looking for level 5 alone, so the comparison
  // below also fails if a sound level is reported.
  std::vector<std::string> bad;
  for (const std::string& line : linesOf(readText(log))) {
    if (line.find("Bad") != std::string::npos) bad.push_back(line);
  }
  EXPECT_EQ(bad, std::vector<std::string>{"Level 5 : Bad"});
  // A bad level does not stop the pass: the closing line still comes last, after the remaining
  // levels have been checked.
  EXPECT_EQ(linesOf(readText(log)).back(), "Done!!");
}

// The expected counts come from the program's own counting function, so this test pins which
// boards are read, the record's form and the appending, not the counting rule itself.
TEST(LinkTools, CountPairsAppendsTheTrueCountsOnEveryRun) {
  test::TempDir d;
  const std::string text = shippedLink("DunmereLevels9x9");
  const std::vector<std::string> lines = linesOf(text);
  // The record is one line in braces with a comma after each count, the last one included: counts
  // 5, 6 and 7 would give "{5,6,7,}".
  std::string expected = "{";
  for (int level = 1; level <= link::kPassLevels; ++level) {
    expected += std::to_string(link::CheckColorNumbers(lines[boardLine(lines, level)])) + ",";
  }
  expected += "}";
  // The second run must add a second record after the first, so the file ends up holding the same
  // line twice.
  for (int run = 0; run < 2; ++run) {
    const auto r = runTrottaway({"tool", "count-pairs", "--data-dir", d.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Done!!\n");
  }
  EXPECT_EQ(readText(d.path() + "/DunmereLevelLineData.txt"), expected + "\n" + expected + "\n");
}

TEST(LinkTools, PassesStopWithOneLineOnBrokenCollections) {
  struct Case {
    const char* tool;
    const char* collection;
    std::function<void(std::vector<std::string>&)> edit;
    const char* error;
  };
  // The header keeps its place but has no number to read, so the search for level 1 finds no
  // record.
  const auto dropLevelOne = [](std::vector<std::string>& lines) { lines[0] = "Level one"; };
  // Drops lines from the end until a header is last, which leaves level 120 without its board.
  const auto headerLast = [](std::vector<std::string>& lines) {
    while (!lines.empty() && lines.back().rfind("Level ", 0) != 0) lines.pop_back();
  };
  // One cell less turns the 81 cells of a 9x9 board into 80, which no square board can have.
  const auto shortBoard = [](std::vector<std::string>& lines) { lines[boardLine(lines, 3)].pop_back(); };
  const Case cases[] = {
      {"check-links", "LinkLevels7x7", dropLevelOne, "LinkLevels7x7: no record for level 1"},
      {"count-pairs", "DunmereLevels9x9", dropLevelOne, "DunmereLevels9x9: no record for level 1"},
      {"check-links", "LinkLevels7x7", headerLast,
       "LinkLevels7x7 line 358: level 120: header on the last line, no board after it"},
      {"count-pairs", "DunmereLevels9x9", headerLast,
       "DunmereLevels9x9 line 358: level 120: header on the last line, no board after it"},
      {"count-pairs", "DunmereLevels9x9", shortBoard,
       "DunmereLevels9x9 line 8: level 3: board length 80 is not a square"},
  };
  // A fresh folder for each case keeps the log and output of one run from deciding the checks of
  // the next.
  for (const Case& c : cases) {
    test::TempDir d;
    writeCopy(d.path(), c.collection, c.edit);
    const std::string log = d.path() + "/log.txt";
    const auto r = runTrottaway({"tool", c.tool, "--resources", d.path(), "--data-dir", d.path(), "--log", log});
    EXPECT_EQ(r.status, 1) << c.error;
    EXPECT_EQ(r.err, std::string("trottaway tool ") + c.tool + ": " + c.error + "\n");
    EXPECT_EQ(readText(log).find("Done!!"), std::string::npos) << c.error;
    EXPECT_NE(readText(log).find(c.error), std::string::npos) << c.error;
    // The short board fails at level 3, after two good levels, and still no file may appear: a
    // failed count must not leave a partial record.
    EXPECT_FALSE(fs::exists(d.path() + "/DunmereLevelLineData.txt")) << c.error;
  }
}

TEST(LinkTools, CountPairsReportsAnUnwritableFile) {
  test::TempDir d;
  // A regular file stands where the data path needs a folder, so "file/data" cannot be created.
  // This fails whatever rights the user running the test has, which a read-only folder would not
  // ensure.
  std::ofstream(d.path() + "/file") << "x";
  const auto r = runTrottaway({"tool", "count-pairs", "--data-dir", d.path() + "/file/data"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(lineCount(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("DunmereLevelLineData.txt"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(LinkTools, SolveLinksReportsTheStoredSolutionOfEveryShippedLevel) {
  const std::string file = std::string(TROTTAWAY_SOURCE_DIR) + "/resources/link/LinkLevels.txt";
  const std::string text = shippedLink("LinkLevels");
  std::string expected;
  for (int level = 1; level <= 50; ++level) {
    // The reader returns either a level or something else in a variant, so the assertion must come
    // before `std::get`, which would throw on the wrong alternative.
    const auto read = link::readRowForm(text, level);
    ASSERT_TRUE(std::holds_alternative<link::RowFormLevel>(read)) << level;
    std::string solved;
    // The tool prints a solution as one string, so the stored rows are joined from top to bottom
    // with nothing between them.
    for (const std::string& row : std::get<link::RowFormLevel>(read).solutionRows) solved += row;
    expected += "Level " + std::to_string(level) + ": 1 " + solved + "\n";
  }
  // The empty string stands for a run without the flag. Both runs must print the same text,
  // because stopping at the first solution of a level that has just one still reports a count of
  // 1.
  for (const char* first : {"", "--first"}) {
    std::vector<std::string> args{"tool", "solve-links", file};
    if (*first) args.push_back(first);
    const auto r = runTrottaway(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected) << first;
    EXPECT_EQ(r.err, "");
  }
}

TEST(LinkTools, SolveLinksCountsAndRefusesBadFiles) {
  test::TempDir d;
  const std::string good = d.path() + "/good.txt";
  // Level 2 has two fillings, level 3 none.
  std::ofstream(good) << "Level 1\n##BCB##C##A#A###\n\nLevel 2\nA##B#####CC#A##B\n\nLevel 3\nA##############A\n";
  const std::string bad = d.path() + "/bad.txt";
  std::ofstream(bad) << "Level 1\nA##B#####CC#A##B\n\nLevel 2\nA##B####xCC#A##B\n";
  const auto counted = runTrottaway({"tool", "solve-links", good});
  ASSERT_EQ(counted.status, 0) << counted.err;
  const std::vector<std::string> lines = linesOf(counted.out);
  ASSERT_EQ(lines.size(), 3u) << counted.out;
  EXPECT_EQ(lines[0], "Level 1: 1 bbBCBbbCaaAaAaaa");
  // Eleven characters cover "Level 2: 2 " and no more, so the test does not fix which of the
  // fillings is printed after the count.
  EXPECT_EQ(lines[1].substr(0, 11), "Level 2: 2 ");
  EXPECT_EQ(lines[2], "Level 3: 0 -");

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the start of the one stderr line
  };
  // Status 1 is for a path that cannot be read as a file, here a missing one and a folder. Status
  // 2 is for a wrong command line: no file given, or a state limit of zero.
  const Case cases[] = {
      {{"tool", "solve-links", d.path() + "/none.txt"}, 1, "trottaway tool solve-links: "},
      {{"tool", "solve-links", d.path()}, 1, "trottaway tool solve-links: "},
      {{"tool", "solve-links"}, 2, "trottaway tool solve-links: "},
      {{"tool", "solve-links", "--max-states", "0", good}, 2, "trottaway tool solve-links: "},
  };
  for (const Case& c : cases) {
    const auto r = runTrottaway(c.args);
    EXPECT_EQ(r.status, c.status) << c.error;
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // line begins with the prefix.
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "") << c.error;
  }
}

TEST(LinkTools, SolveLinksGivesUpOnASearchBeyondItsLimit) {
  test::TempDir d;
  const std::string file = d.path() + "/open.txt";
  // Level 1 has two fillings. Level 2 has one, found within a few hundred states but proven the only one in
  // more. A limit of one state proves neither, and says so.
  const std::string level2 =
      "##A#######CA#########B###F#E########H#C##D####H##I########I#G###########F####J##E###G##############BJD####"
      "###############";
  std::ofstream(file) << "Level 1\nA##B#####CC#A##B\n\nLevel 2\n" << level2 << "\n";
  for (const char* first : {"", "--first"}) {
    std::vector<std::string> args{"tool", "solve-links", "--max-states", "1", file};
    if (*first) args.push_back(first);
    const auto r = runTrottaway(args);
    EXPECT_EQ(r.status, 1) << first;
    // "? -" means the search ended without an answer. It differs from "0 -", which says that no
    // filling exists.
    EXPECT_EQ(r.out, "Level 1: ? -\nLevel 2: ? -\n") << first;
    EXPECT_NE(r.err.find("2 levels stopped at the state limit of 1 (first: level 1)"), std::string::npos) << r.err;
  }
  // A count cut short after its first solution gives it with "1+".
  const auto open = runTrottaway({"tool", "solve-links", "--max-states", "500", file});
  // The run fails although both levels print a solution, because the count of level 2 is still
  // unproven at the limit.
  EXPECT_EQ(open.status, 1);
  const std::vector<std::string> lines = linesOf(open.out);
  ASSERT_EQ(lines.size(), 2u) << open.out;
  EXPECT_EQ(lines[0].substr(0, 11), "Level 1: 2 ");
  EXPECT_EQ(lines[1],
            "Level 2: 1+ aaAddddddcCAdddccccdcBddfFcEecdcbdffHcCecDcbdfHhiIecccbdffIiGeeeebddfffgFffebJddEfggGfebjjde"
            "fffffebBJDeeeeeeebbbbbbbbbbbb");
  EXPECT_NE(open.err.find("1 level stopped at the state limit of 500 (first: level 2)"), std::string::npos);
}

TEST(LinkTools, SolveLinksReportsBadLevelsAndSolvesTheRest) {
  test::TempDir d;
  const std::string three = d.path() + "/three.txt";
  std::ofstream(three) << "Level 1\n##BCB##C##A#A###\n\nLevel 2\nA##B####xCC#A##B\n\nLevel 3\nA##############A\n";
  const std::string numbers = d.path() + "/numbers.txt";
  // 4294967297 is 2^32 + 1, which would turn into level 1 if it were cut to 32 bits. 2147483647 is
  // the largest 32-bit signed number and must still be accepted.
  std::ofstream(numbers) << "Level 4294967297\nA###A###########\n\nLevel two\nA###A###########\n\n"
                            "Level 2147483647\nA###A###########\n";
  struct Case {
    std::vector<std::string> files;
    std::string out;
    // Each entry needs to hold just the start of its line, so the case with a missing file can
    // leave out the wording of the reason.
    std::vector<std::string> errors;  // each stderr line after the tool's prefix
  };
  const Case cases[] = {
      {{three},
       "Level 1: 1 bbBCBbbCaaAaAaaa\nLevel 3: 0 -\n",
       {three + " line 5: level 2: character 'x' at row 3 column 1 is not in the letter table (\"#\", \"A\" to "
                "\"P\", \"a\" to \"p\")"}},
      {{numbers},
       "Level 2147483647: 1 AaaaAaaaaaaaaaaa\n",
       {numbers + " line 1: level number 4294967297 is too large (at most 2147483647)",
        numbers + " line 4: \"Level \" is not followed by a level number"}},
      // A file that cannot be read spoils the other files no more than a bad level does.
      {{d.path() + "/none.txt", three},
       "Level 1: 1 bbBCBbbCaaAaAaaa\nLevel 3: 0 -\n",
       {d.path() + "/none.txt", three + " line 5: level 2"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"tool", "solve-links"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const auto r = runTrottaway(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, c.out);
    const std::vector<std::string> errors = linesOf(r.err);
    // This has to stop the test on a mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(errors.size(), c.errors.size()) << r.err;
    for (std::size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(errors[i].rfind("trottaway tool solve-links: " + c.errors[i], 0), 0u) << errors[i];
    }
  }
}

TEST(LinkTools, MakeLinksRemakesTheShippedFiles) {
  test::TempDir d;
  // Two threads are asked for, so the order in which they finish must not show in the files. The
  // "link" folder is not made here, so the tool has to create it.
  const auto r = runTrottaway({"tool", "make-links", "--out", d.path() + "/link", "--threads", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"LinkLevels", "LinkLevels7x7", "DunmereLevels9x9"}) {
    EXPECT_EQ(readText(d.path() + "/link/" + name + ".txt"), shippedLink(name)) << name;
  }
}

// Without --out the collections go to the data folder, never to a resources folder under the current one.
TEST(LinkTools, MakeLinksWritesToTheDataFolderWithoutOut) {
  test::TempDir d;
  // The last argument makes the temporary folder the current one, so a stray "resources" folder
  // would turn up inside it, where the check below looks.
  const auto r = runTrottaway({"tool", "make-links", "--data-dir", d.file("data"), "--threads", "2"}, d.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readText(d.file("data/LinkLevels.txt")), shippedLink("LinkLevels"));
  EXPECT_FALSE(std::filesystem::exists(d.file("resources")));
  EXPECT_NE(r.out.find("wrote " + d.file("data/LinkLevels.txt")), std::string::npos) << r.out;
}

// A designer's own files, as the editors write them or by hand, go through the same passes and the solver.
TEST(LinkTools, ThePassesAndTheSolverReadAFileGivenWithoutHeaders) {
  test::TempDir d;
  // Three solved boards of the shipped 7x7 collection as the link editor appends them, the second spoiled.
  const std::vector<std::string> lines = linesOf(shippedLink("LinkLevels7x7"));
  std::vector<std::string> boards;
  // The bound `i + 1 < lines.size()` keeps `lines[i + 1]` in range even if a header were the last
  // line.
  for (std::size_t i = 0; i + 1 < lines.size() && boards.size() < 3; ++i)
    if (lines[i].starts_with("Level ")) boards.push_back(lines[i + 1]);
  ASSERT_EQ(boards.size(), 3u);
  const auto cell = boards[1].find_first_of("abcdefghijklmnop");
  boards[1][cell] = boards[1][cell] == 'a' ? 'b' : 'a';
  std::string file;
  // Each board has a blank line before it and no header, so its level number can come just from
  // its place in the file: the spoiled second board is reported as level 2.
  for (const std::string& b : boards) file += "\n" + b + "\n";
  test::writeText(d.path() + "/LineLevelData.data", file);

  const auto check = runTrottaway({"tool", "check-links", d.path() + "/LineLevelData.data", "--data-dir", d.path()});
  EXPECT_EQ(check.status, 1);
  // Without --log the report goes to stdout, with the same lines the log holds in the tests above.
  EXPECT_EQ(check.out, "Level 2 : Bad\nDone!!\n");
  EXPECT_EQ(check.err, "trottaway tool check-links: 1 bad level in " + d.path() + "/LineLevelData.data\n");

  const auto count = runTrottaway({"tool", "count-pairs", d.path() + "/LineLevelData.data", "--data-dir", d.path()});
  // The spoiled board does not fail this pass, which counts pairs and does not judge the lines.
  EXPECT_EQ(count.status, 0) << count.err;
  // Each colour has two capital dots, so half the capitals is the number of pairs:
  // "bbBCBbbCaaAaAaaa" has six and gives 3. The spoiled cell is a small letter and leaves the
  // count as it was.
  const auto pairs = [](const std::string& b) {
    return std::to_string(std::count_if(b.begin(), b.end(), ::isupper) / 2);
  };
  // The record has three entries, one for each board in the given file, not the full number a
  // shipped collection has.
  EXPECT_EQ(readText(d.path() + "/DunmereLevelLineData.txt"),
            "{" + pairs(boards[0]) + "," + pairs(boards[1]) + "," + pairs(boards[2]) + ",}\n");

  const auto solve = runTrottaway({"tool", "solve-links", "--first", d.path() + "/LineLevelData.data"});
  EXPECT_EQ(solve.status, 0) << solve.err;
  // One result line for each board, the spoiled one among them.
  EXPECT_EQ(linesOf(solve.out).size(), 3u);

  test::writeText(d.path() + "/junk.txt", "no boards in here\n");
  // A file without a single board is an error, so an empty check cannot pass as a good one.
  const auto junk = runTrottaway({"tool", "check-links", d.path() + "/junk.txt", "--data-dir", d.path()});
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err, "trottaway tool check-links: " + d.path() +
                          "/junk.txt: no board: no \"Level n\" header with a board after it, nor a board alone\n");
}

}  // namespace
}  // namespace tw
