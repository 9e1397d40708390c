// The make-levels and check-levels commands: exit statuses, reports and written files.
#include "app/content_tool.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "rules/packs.h"
#include "rules/progress_bar.h"
#include "rules/special_files.h"
#include "rules/test_support.h"

namespace tw::content {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so every test starts with its own dir_ and
// with empty out_ and err_.
class ContentTool : public ::testing::Test {
 protected:
  // The returned full path is what the tool gets as its argument and also what it prints in its
  // reports, so tests build the expected text from it.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = dir_.file(name);
    test::writeText(path, text);
    return path;
  }

  // Runs a tool and keeps what it printed.
  int run(std::string_view tool, const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // GoogleTest allows one capture per stream at a time, so both must be collected after the
    // call, before the next run starts its own.
    const int status = runContentTool(tool, args);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return status;
  }

  test::TempDir dir_;
  // Each run overwrites both, so a test has to check them before it calls run again.
  std::string out_, err_;
};

TEST_F(ContentTool, KnowsItsNames) {
  EXPECT_TRUE(isContentTool("make-levels"));
  EXPECT_TRUE(isContentTool("check-levels"));
  EXPECT_FALSE(isContentTool("generate-raw"));
  // An unknown tool name gives 2, the status for bad usage, while 1 means that a check failed.
  EXPECT_EQ(run("generate-raw", {}), 2);
}

TEST_F(ContentTool, CheckCleanFilePrintsOneSummaryLine) {
  // Nine characters make a 3x3 board and sixteen a 4x4 one. The first holds the five letters A to
  // E and the second the ten letters A to J, which gives the difficulty range 5 to 10 expected
  // below.
  const std::string file = write("good.txt", "#E##DA#CB\nABCD###EIHGFJ###\n");
  EXPECT_EQ(run("check-levels", {file}), 0);
  EXPECT_EQ(out_, file + ": 2 levels, each with one solution; boards 3x3 to 4x4; difficulty 5 to 10\n");
}

TEST_F(ContentTool, CheckReportsBadLinesByFileAndLine) {
  const std::string good = write("good.txt", "ABCD###EIHGFJ###\n");
  const std::string bad = write("bad.txt", "ABCD###EIHGFJ###\nABCD###EIHGFA###\nABCD###EIHGFJ###\nABC\n");
  EXPECT_EQ(run("check-levels", {good, bad}), 1);
  EXPECT_NE(out_.find(good + ": 1 level"), std::string::npos) << out_;
  EXPECT_NE(out_.find(bad + ":2: 2 starts 'A'"), std::string::npos) << out_;
  EXPECT_NE(out_.find(bad + ":4: length 3 is not a square"), std::string::npos) << out_;
  EXPECT_EQ(out_.find(bad + ":1:"), std::string::npos) << out_;
  EXPECT_EQ(out_.find(bad + ":3:"), std::string::npos) << out_;
}

// A full 8x8 board has codes up to 0x80 and many solutions: valid, and bad only when uniqueness is asked for.
TEST_F(ContentTool, CheckAcceptsAFullEightByEightBoardAndCountsItsSolutions) {
  std::string line(64, '#');
  for (int k = 0; k < 64; ++k) {
    // Odd rows run right to left, so that consecutive steps always touch: k=7 sits at row 0,
    // column 7, and k=8 right below it at row 1, column 7.
    const int row = k / 8, col = row % 2 == 0 ? k % 8 : 7 - k % 8;
    // Codes start at 65, 'A'. The last step, k=63, gives 128, which is beyond ASCII and turns
    // negative where char is signed.
    line[row * 8 + col] = static_cast<char>(65 + k);
  }
  const std::string file = write("full8.txt", line + "\n");
  EXPECT_EQ(run("check-levels", {file}), 0) << out_ << err_;
  EXPECT_NE(out_.find("1 level, 1 with more than one solution; boards 8x8"), std::string::npos) << out_;
  EXPECT_EQ(run("check-levels", {"--unique", file}), 1);
  EXPECT_NE(out_.find(file + ":1: more than one solution"), std::string::npos) << out_;
}

TEST_F(ContentTool, CheckMissingOrEmptyFileFails) {
  EXPECT_EQ(run("check-levels", {dir_.file("none.txt")}), 1);
  // A missing file is reported on stderr alone, whereas the empty file below gets its "no levels"
  // on stdout.
  EXPECT_EQ(err_, "trottaway tool check-levels: " + dir_.file("none.txt") + ": no such file\n");
  EXPECT_EQ(out_, "");
  EXPECT_EQ(run("check-levels", {write("empty.txt", "")}), 1);
  EXPECT_NE(out_.find("no levels"), std::string::npos);
}

// What is not a regular file is refused at once with one line on stderr, and the other files are still checked.
TEST_F(ContentTool, CheckRefusesWhatIsNotARegularFileWithoutBlocking) {
  const std::string good = write("good.txt", "ABCD###EIHGFJ###\n");
  // /dev/zero never reaches an end, so a tool that tried to read it whole would not return.
  std::vector<std::pair<std::string, std::string>> targets = {{"/dev/zero", "a character device"}};  // path, found
  for (const auto& c : tw::test::specialFileCases(false)) {
    const std::string path = dir_.file(std::string("special ") + c.found);
    c.make(path);
    targets.emplace_back(path, c.found);
  }
  for (const auto& [path, found] : targets) {
    const bool refused = tw::test::finishesInTime([&] {
      // run must come first in this chain, because it fills the err_ and out_ compared after it.
      // The whole-string match on err_ also shows that the good file adds nothing there.
      return run("check-levels", {path, good}) == 1 &&
             err_ == "trottaway tool check-levels: " + path + " is " + found + ", not a regular file\n" &&
             out_.find(good + ": 1 level") != std::string::npos;
    });
    EXPECT_TRUE(refused) << found;
  }
}

// Without --out the packs go to the data folder, never to a resources folder under the current one.
TEST_F(ContentTool, MakeWritesToTheDataFolderWithoutOut) {
  const fs::path before = fs::current_path();
  // Working from the temporary folder means a relative resources folder would be created there,
  // where the check below can see it.
  fs::current_path(dir_.path());
  const int status = run("make-levels", {"--pack", "1", "--data-dir", dir_.file("data")});
  // The current directory belongs to the whole process, so it is put back before any check and
  // before other tests run.
  fs::current_path(before);
  EXPECT_EQ(status, 0) << err_;
  EXPECT_TRUE(fs::exists(dir_.file("data/Corvale_Levels_Practice.txt")));
  EXPECT_FALSE(fs::exists(dir_.file("resources")));
  EXPECT_EQ(run("make-levels", {"--pack", "1"}), 2);
  EXPECT_EQ(err_, "trottaway tool make-levels: needs --out or --data-dir\n");
}

TEST_F(ContentTool, BadOptionsExitWithTwoAndOneLine) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"check-levels", {}},
      {"check-levels", {"--fast", "a.txt"}},
      {"make-levels", {"--pack", "7"}},
      {"make-levels", {"--pack", "Tiny"}},
      {"make-levels", {"--seed", "12x"}},
      {"make-levels", {"--seed"}},
      {"make-levels", {"--colour", "red"}},
      {"make-levels", {"stray"}},
  };
  for (const auto& [tool, args] : cases) {
    // front() on an empty vector is undefined, hence the guard for the case without arguments.
    EXPECT_EQ(run(tool, args), 2) << tool << " " << (args.empty() ? "" : args.front());
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  }
}

TEST_F(ContentTool, HelpExitsWithZero) {
  EXPECT_EQ(run("make-levels", {"--help"}), 0);
  EXPECT_NE(out_.find("--seed"), std::string::npos);
  EXPECT_NE(out_.find("Usage: trottaway tool make-levels [OPTIONS]"), std::string::npos) << out_;
  EXPECT_NE(out_.find("(default: the data folder)"), std::string::npos) << out_;
  EXPECT_EQ(run("check-levels", {"--help"}), 0);
}

TEST_F(ContentTool, MakeOnePackWritesItsFileAndItChecksClean) {
  const fs::path out = dir_.file("made");
  EXPECT_EQ(run("make-levels", {"--pack", "practice", "--seed=7", "--out", out.string()}), 0) << err_;
  const fs::path file = out / "Corvale_Levels_Practice.txt";
  ASSERT_TRUE(fs::exists(file));
  // Counts the folder's entries: asking for one pack must leave exactly one file.
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator{}), 1);
  const std::string text = test::readText(file.string());
  // Counting newlines means the last level must end with one too.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), kLevelsPerPack);
  EXPECT_EQ(run("check-levels", {file.string()}), 0) << out_;
  // Same seed, same file.
  EXPECT_EQ(run("make-levels", {"--pack", "1", "--seed", "7", "--out", out.string()}), 0);
  // The second run names the pack by number and gives the seed as a separate argument, so equal
  // text also shows that both spellings mean the same.
  EXPECT_EQ(test::readText(file.string()), text);
}

TEST(ContentProgressBar, RenderShowsLabelBarAndCount) {
  EXPECT_EQ(tw::ProgressBar::render("levels", 5, 10, 10), "levels [#####.....] 5/10");
  EXPECT_EQ(tw::ProgressBar::render("levels", 0, 0, 4), "levels [....] 0/0");
  // Counts outside the range are clamped: 12 of 10 shows as 10/10 with a full bar, and -3 below as
  // 0/10. A total of 0 draws an empty bar.
  EXPECT_EQ(tw::ProgressBar::render("levels", 12, 10, 4), "levels [####] 10/10");
  EXPECT_EQ(tw::ProgressBar::render("levels", -3, 10, 4), "levels [....] 0/10");
}

TEST(ContentProgressBar, DrawsNothingWhenNotATerminal) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    // The inner scope destroys the bar before the position is read, so output from its destructor
    // would be noticed as well.
    tw::ProgressBar bar("levels", file);
    bar.update(1, 2);
    bar.update(2, 2);
  }
  // Any write would have moved the position away from 0.
  EXPECT_EQ(std::ftell(file), 0);
  std::fclose(file);
}

TEST(ContentToolShipped, CheckLevelsPassesAllSix) {
  // The option goes first in the same list as the paths, so one call checks all the packs
  // together.
  std::vector<std::string> files{"--unique"};
  for (int number = 1; number <= kPackCount; ++number)
    files.push_back(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/levels/" + packFileName(number));
  ::testing::internal::CaptureStdout();
  const int status = runContentTool("check-levels", files);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  // Six packs of 300 levels make the 1800.
  EXPECT_NE(out.find("1800 levels in 6 files, each with one solution"), std::string::npos) << out;
}

}  // namespace
}  // namespace tw::content
