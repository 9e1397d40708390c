// The road batch tools run as `trottaway tool NAME`: the files they append, their log lines, the same
// output for one seed, and the one-line errors on bad resources.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "cli_helpers.h"
#include "rules/files.h"
#include "rules/road_batch.h"
#include "rules/road_convert.h"
#include "rules/road_lines.h"
#include "rules/road_records.h"
#include "rules/road_shuffle.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::linesOf;
using test::readText;
using test::runTrottaway;
using test::TempDir;

std::string shipped(const std::string& name) { return test::sourceText("resources/road/" + name + ".txt"); }

// Every `stride`th line of a shipped raw resource, `count` of them.
std::string sampleLines(const std::string& name, int count, int stride) {
  const std::vector<std::string> lines = linesOf(shipped(name));
  std::string out;
  for (int k = 0; k < count; ++k) out += lines.at(static_cast<std::size_t>(k) * stride % lines.size()) + "\n";
  return out;
}

// The map is sorted by file name, so two folders can be compared with ==, whatever order the
// directory lists its entries in.
std::map<std::string, std::string> filesIn(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = readText(entry.path());
  return files;
}

// Counts line breaks and not pieces, so a last line that lacks its break is missing from the
// count.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(RoadTools, GenerateRawWritesTheShippedFilesAndAppendsOnASecondRun) {
  TempDir d;
  const std::string log = d.path() + "/log.txt";
  const auto r = runTrottaway({"tool", "generate-raw", "--data-dir", d.path() + "/data", "--log", log});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string s0 = readText(d.path() + "/data/RawLevels_6x6_S0.txt");
  // Three lines of 36 characters and a line break each, so 37 bytes a line.
  EXPECT_EQ(s0.substr(0, 3 * 37),
            "ABCDEFLKJIHGMNOPQR#####S############\n"
            "ABCDEFLKJIHGMNOPQR####TS############\n"
            "ABCDEFLKJIHGMNOPQR###UTS############\n");
  for (int s = 0; s < 36; ++s) {
    const std::string name = "RawLevels_6x6_S" + std::to_string(s);
    const std::string text = readText(d.path() + "/data/" + name + ".txt");
    EXPECT_EQ(lineCount(text), 10000) << name;
    // The comparison is made inside EXPECT_TRUE so that a failure prints the file's name and not
    // two texts of 370,000 bytes.
    EXPECT_TRUE(text == shipped(name)) << name << " differs from the shipped file";
  }
  EXPECT_EQ(filesIn(d.path() + "/data").size(), 36u);
  const std::vector<std::string> logged = linesOf(readText(log));
  // One line for each of the 36 start cells and then "Done".
  ASSERT_EQ(logged.size(), 37u);
  EXPECT_EQ(logged[0], "Start Point:0,data=A" + std::string(35, '#'));
  EXPECT_EQ(logged.back(), "Done");

  ASSERT_EQ(runTrottaway({"tool", "generate-raw", "--data-dir", d.path() + "/data"}).status, 0);
  // Appending is what the tool is meant to do, so running it twice into one folder doubles the
  // file instead of replacing it.
  EXPECT_TRUE(readText(d.path() + "/data/RawLevels_6x6_S0.txt") == s0 + s0) << "the second run appends";
}

// generate-raw on a 1 MiB tmpfs that holds two of its files but not a third: the run stops there naming the two,
// and the third keeps the bytes it had. Each file is 370,000 bytes.
TEST(RoadTools, GenerateRawOnAFullDiskStopsAndLeavesTheFailingFileAsItWas) {
  TempDir d;
  const std::string disk = d.path() + "/disk", out = d.path() + "/out";
  fs::create_directories(disk);
  fs::create_directories(out + "/data");
  // The disk holds 1,048,576 bytes and two files take 740,000, so the 308,576 left are too few for
  // the third. The tool's exit status goes to a file, because the script must end with 0 when the
  // tool fails as expected. The results are copied to `out` before the script ends, since the
  // mount is gone once its namespace is.
  const std::string script = "mount -t tmpfs -o size=1m tmpfs " + test::quoteArg(disk) +
                             " || exit 77\n"
                             "printf 'old line\\n' > " +
                             test::quoteArg(disk + "/RawLevels_6x6_S2.txt") + "\n" + test::quoteArg(TROTTAWAY_BINARY) +
                             " tool generate-raw --data-dir " + test::quoteArg(disk) + " --log " +
                             test::quoteArg(out + "/log") + " >" + test::quoteArg(out + "/stdout") + " 2>" +
                             test::quoteArg(out + "/stderr") + "\necho $? > " + test::quoteArg(out + "/status") +
                             "\ncp -a " + test::quoteArg(disk + "/.") + " " + test::quoteArg(out + "/data/") + "\n";
  test::writeText(d.path() + "/run.sh", script);
  // The separate mount namespace with private propagation keeps the small disk out of sight of the
  // rest of the system and needs no unmounting afterwards.
  const int raw = std::system(
      ("unshare -m --propagation private sh " + test::quoteArg(d.path() + "/run.sh") + " >/dev/null 2>&1").c_str());
  // A non-zero exit here comes from the set-up and not from the tool, whose own status is read
  // from the file below.
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) GTEST_SKIP() << "no tmpfs can be mounted here (needs root and unshare)";
  EXPECT_EQ(readText(out + "/status"), "1\n");
  const std::string error = "cannot append to " + disk +
                            "/RawLevels_6x6_S2.txt: No space left on device; already "
                            "appended to RawLevels_6x6_S0.txt, RawLevels_6x6_S1.txt";
  EXPECT_EQ(readText(out + "/stderr"), "trottaway tool generate-raw: " + error + "\n");
  EXPECT_EQ(readText(out + "/stdout"), "");
  EXPECT_EQ(linesOf(readText(out + "/log")).back(), error);
  const auto files = filesIn(out + "/data");
  // Two finished files and the one that was there before. A file left over from the broken append
  // would make a fourth.
  ASSERT_EQ(files.size(), 3u) << "no temporary is left";
  EXPECT_EQ(files.at("RawLevels_6x6_S2.txt"), "old line\n");
  EXPECT_TRUE(files.at("RawLevels_6x6_S0.txt") == shipped("RawLevels_6x6_S0")) << "the files before are whole";
  EXPECT_TRUE(files.at("RawLevels_6x6_S1.txt") == shipped("RawLevels_6x6_S1"));
}

// Starts the program with `args`, output thrown away, and kills it with SIGKILL after `delay`.
void killAfter(const std::vector<std::string>& args, std::chrono::microseconds delay) {
  // `words` owns the text that the pointers in `argv` refer to, so it must stay unchanged once
  // they are taken. Both are built before the fork, which leaves the child only its system calls
  // to make.
  std::vector<std::string> words{TROTTAWAY_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  // The child sends both output streams to /dev/null and then becomes the program. It gets past
  // execv only if that failed, and then leaves through _exit so that none of the test's own exit
  // code runs twice.
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // The delay runs from the fork, so a short one may strike before the program has even started
  // its work.
  std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  // Waiting makes sure the process is gone before the caller looks at its files. The status is not
  // used, as a run that finished before the kill is just as welcome.
  int status = 0;
  ::waitpid(child, &status, 0);
}

// Why a raw path or converter file is not whole lines of whole records, or "" when it is.
// A raw path file needs only its size and last byte: raw paths are 36 characters and a line break each.
std::string rawFileProblem(const std::string& name, std::uintmax_t size, char last) {
  // An empty file counts as whole. Otherwise the size must be a multiple of 37: 740 bytes are 20
  // lines, while 750 leave 10 bytes of a cut one.
  if (size == 0) return "";
  if (last != '\n') return name + ": the last line has no line break";
  return size % 37 ? name + ": " + std::to_string(size) + " bytes, not whole lines" : "";
}

std::string cutFileProblem(const std::string& name, const std::string& text) {
  // An empty text has no last character, so a line break is passed in its place. The size of 0
  // settles the answer before it is looked at.
  if (name.starts_with("RawLevels_")) return rawFileProblem(name, text.size(), text.empty() ? '\n' : text.back());
  if (text.empty()) return "";
  if (text.back() != '\n') return name + ": the last line has no line break";
  const std::vector<std::string> lines = linesOf(text);
  if (lines.size() % 6) return name + ": " + std::to_string(lines.size()) + " lines, not whole records";
  // Each record is checked for its "Level " header and its closing empty line, which shows up any
  // shift of the lines by a cut.
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    if (!lines[at].starts_with("Level ") || !lines[at + 5].empty()) return name + " line " + std::to_string(at + 1);
  }
  // Only the last record is checked in full, as appending puts new text at the end and a cut one
  // would stand there.
  const std::size_t last = lines.size() - 6;
  return road::checkRecord(lines[last], lines[last + 1], lines[last + 2], lines[last + 3]).error;
}

// Runs killed at random moments leave every output file whole; scripts/soak_appends.sh runs many more. Each tool
// is a test of its own, so that the two run side by side.
struct KilledRun {
  // A raw pointer is enough here because the names are string literals, which live as long as the
  // program.
  const char* name;
  std::vector<std::string> args;  // after the data folder, which comes first
  unsigned seed;                  // of the kill times
};

class KillsDuring : public ::testing::TestWithParam<KilledRun> {};

TEST_P(KillsDuring, ARunNeverLeavesACutLine) {
  TempDir d;
  std::vector<std::string> args{"tool", GetParam().name, "--data-dir", d.path() + "/data"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  // The fixed seed gives the same sequence of draws at each run, but the kill times still scale
  // with how long the first run took.
  std::mt19937 pick(GetParam().seed);
  // One whole run first, to know how long one takes; the kills land anywhere in that time.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(runTrottaway(args).status, 0);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::uniform_int_distribution<long> when(0, took.count());
  // The folder is cleared once, before the first kill, and not between kills. Later runs therefore
  // append to what the killed ones left, so the checks also cover files that already had content.
  fs::remove_all(d.path() + "/data");
  for (int kill = 0; kill < 10; ++kill) {
    killAfter(args, std::chrono::microseconds(when(pick)));
    // A kill before the tool made its data folder leaves nothing to check.
    if (!fs::exists(d.path() + "/data")) continue;
    // What the next append to each file finds once it has undone an append the kill cut short.
    for (const auto& entry : fs::directory_iterator(d.path() + "/data")) {
      // These entries belong to the output file beside them and are dealt with when that file's
      // unfinished append is undone. They are no output files of their own.
      if (entry.path().extension() == ".appending") continue;
      ASSERT_TRUE(undoUnfinishedAppend(entry.path().string())) << entry.path();
    }
    // A second pass over the folder is needed, because undoing the appends may change which files
    // are in it and how long they are.
    for (const auto& entry : fs::directory_iterator(d.path() + "/data")) {
      const std::string name = entry.path().filename().string();
      ASSERT_FALSE(name.ends_with(".appending")) << "after kill " << kill + 1;
      // Raw path files grow by megabytes a run: read for their last byte only.
      if (name.starts_with("RawLevels_")) {
        std::ifstream in(entry.path(), std::ios::binary);
        // Seeking to one byte before the end fails on an empty file, so the character is read only
        // when the size is above zero.
        in.seekg(-1, std::ios::end);
        const char last = entry.file_size() > 0 ? static_cast<char>(in.get()) : '\n';
        ASSERT_EQ(rawFileProblem(name, entry.file_size(), last), "") << "after kill " << kill + 1;
      } else {
        ASSERT_EQ(cutFileProblem(name, readText(entry.path())), "") << "after kill " << kill + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RoadTools, KillsDuring,
                         ::testing::Values(KilledRun{"generate-raw", {}, 20},
                                           KilledRun{"convert-6x6",
                                                     {"--seed", "5", "--threads", "2", "--raw", "0", "--raw", "1",
                                                      "--raw", "2", "--raw", "3"},
                                                     21}),
                         [](const ::testing::TestParamInfo<KilledRun>& run) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the tool names with their hyphens can't be used as they
                           // are. The name is a plain C string, and turning one side into
                           // std::string makes this compare the text and not the pointers.
                           return run.param.name == std::string("generate-raw") ? "GenerateRaw" : "Convert6x6";
                         });

TEST(RoadTools, OtherSizesAndThePipelineResourceMatchWhatShips) {
  TempDir d;
  ASSERT_EQ(runTrottaway({"tool", "generate-raw", "--dimension", "5", "--data-dir", d.path() + "/five"}).status, 0);
  // One file for each start cell, so a 5x5 board gives 25.
  EXPECT_EQ(filesIn(d.path() + "/five").size(), 25u);
  EXPECT_TRUE(readText(d.path() + "/five/RawLevels_5x5_S0.txt") == shipped("RawLevels_5x5_S0"));
  ASSERT_EQ(
      runTrottaway({"tool", "generate-raw", "--dimension", "4", "--pipeline", "--data-dir", d.path() + "/pipe"}).status,
      0);
  EXPECT_EQ(filesIn(d.path() + "/pipe").size(), 1u);
  EXPECT_TRUE(readText(d.path() + "/pipe/PipeLineRawLevels.txt") == shipped("PipeLineRawLevels"));
  const auto bad = runTrottaway({"tool", "generate-raw", "--dimension", "3", "--data-dir", d.path() + "/three"});
  // A bad option ends with status 2, while a run that fails on its resources ends with 1, as the
  // tests further down expect.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--dimension"), std::string::npos) << bad.err;
}

// Small raw resources in a folder of their own, for the converters.
struct RoadConverters : ::testing::Test {
  TempDir d;
  // This initialiser uses `d`, so `d` has to be declared before it.
  std::string raw = d.path() + "/raw";
  void SetUp() override { fs::create_directories(raw); }
  test::RunResult run(const std::string& tool, const std::string& data, std::vector<std::string> extra = {}) {
    // The log lies beside the data folder and not inside it, so filesIn() on that folder sees only
    // what the converter wrote.
    std::vector<std::string> args{
        "tool", tool, "--resources", raw, "--data-dir", d.path() + "/" + data, "--log", d.path() + "/" + data + ".log"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runTrottaway(args);
  }
  void writeSixBySix() {
    for (int s = 0; s < 36; ++s) {
      const std::string name = "RawLevels_6x6_S" + std::to_string(s);
      // Twenty paths taken 499 lines apart keep the runs short and still differ more than the
      // first twenty lines would.
      test::writeText(raw + "/" + name + ".txt", sampleLines(name, 20, 499));
    }
  }
};

// Checks every record of a converter's output file; returns the header numbers.
std::vector<int> checkConverterFile(const std::string& text, int maxFixed, bool fourByFour) {
  // Goes through the file in steps of six lines: header, layout, answer, solution, raw path and an
  // empty line. The loop condition keeps it from reading past a broken last record, which the line
  // count reports on its own.
  const std::vector<std::string> lines = linesOf(text);
  EXPECT_EQ(lines.size() % 6, 0u);
  std::vector<int> numbers;
  for (std::size_t at = 0; at + 6 <= lines.size(); at += 6) {
    const std::string& rawLine = lines[at + 4];
    const road::RecordCheck check = road::checkRecord(lines[at], lines[at + 1], lines[at + 2], lines[at + 3]);
    EXPECT_EQ(check.error, "") << rawLine;
    EXPECT_LE(check.fixed, maxFixed) << rawLine;
    const road::LevelHeader header = road::parseLevelHeader(lines[at]);
    // A 4x4 header carries no length, which the parser reports as a negative number, while a 6x6
    // header must have one.
    EXPECT_EQ(header.length < 0, fourByFour) << lines[at];
    const int n = fourByFour ? 4 : 6;
    // The answer is worked out again from the raw path stored in the record, so the two lines
    // can't drift apart unnoticed.
    EXPECT_EQ(lines[at + 2], road::convertRaw(rawLine, Grid::square(n))) << "answer of " << rawLine;
    if (fourByFour) {
      EXPECT_EQ(check.emptyCells, 1) << rawLine;
    }
    EXPECT_EQ(lines[at + 5], "");
    numbers.push_back(header.number);
  }
  return numbers;
}

TEST_F(RoadConverters, SixBySixRecordsMatchTheirHeadersAndUndoToTheRoad) {
  writeSixBySix();
  const auto r = run("convert-6x6", "a", {"--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto files = filesIn(d.path() + "/a");
  EXPECT_GT(files.size(), 30u) << "most resources keep a level";
  int records = 0;
  for (const auto& [name, text] : files) {
    ASSERT_TRUE(name.starts_with("Levels_6x6_S") && name.ends_with(".txt")) << name;
    const std::vector<int> numbers = checkConverterFile(text, 5, false);
    // Levels are numbered 1, 2, 3 and so on within each file, without gaps, even where a raw path
    // gave no level. The 4x4 converter numbers differently.
    for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], static_cast<int>(k) + 1) << name;
    records += static_cast<int>(numbers.size());
  }
  EXPECT_GT(records, 100);
  EXPECT_EQ(linesOf(readText(d.path() + "/a.log")), std::vector<std::string>{"Done!!"});
}

TEST_F(RoadConverters, SameSeedSameFilesWhateverTheThreads) {
  writeSixBySix();
  ASSERT_EQ(run("convert-6x6", "a", {"--seed", "7", "--threads", "1"}).status, 0);
  ASSERT_EQ(run("convert-6x6", "b", {"--seed", "7", "--threads", "3"}).status, 0);
  ASSERT_EQ(run("convert-6x6", "c", {"--seed", "8"}).status, 0);
  EXPECT_EQ(filesIn(d.path() + "/a"), filesIn(d.path() + "/b"));
  // A different seed has to change the files. Otherwise the equality above would hold even if the
  // seed were ignored.
  EXPECT_NE(filesIn(d.path() + "/a"), filesIn(d.path() + "/c"));
}

// A byte-order mark before the first raw path (as some editors save a file) changes nothing in what is written,
// and no raw line is refused for it.
TEST_F(RoadConverters, AByteOrderMarkBeforeTheFirstRawPathIsSkipped) {
  // Reading every 50th line gives 200 different paths. Only this resource is written, so the runs
  // are limited to it with --raw 0.
  const std::string paths = sampleLines("RawLevels_6x6_S0", 200, 50);
  test::writeText(raw + "/RawLevels_6x6_S0.txt", paths);
  ASSERT_EQ(run("convert-6x6", "plain", {"--raw", "0", "--seed", "7"}).status, 0);
  test::writeText(raw + "/RawLevels_6x6_S0.txt", "\xEF\xBB\xBF" + paths);
  const auto r = run("convert-6x6", "marked", {"--raw", "0", "--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("skipped"), std::string::npos) << r.out;
  EXPECT_FALSE(filesIn(d.path() + "/plain").empty());
  EXPECT_EQ(filesIn(d.path() + "/marked"), filesIn(d.path() + "/plain"));
}

TEST_F(RoadConverters, FourByFourKeepsOneEmptyCellAndNumbersByRawLine) {
  // The resource has 130 lines but the converter takes the first 100, which is why no number may
  // go above 100 and the log ends after 101 lines.
  const std::string pipeline = sampleLines("PipeLineRawLevels", 130, 1);
  test::writeText(raw + "/PipeLineRawLevels.txt", pipeline);
  ASSERT_EQ(run("convert-4x4", "a", {"--seed", "7"}).status, 0);
  ASSERT_EQ(run("convert-4x4", "b", {"--seed", "7"}).status, 0);
  const auto files = filesIn(d.path() + "/a");
  ASSERT_EQ(files.size(), 1u);
  const std::string& text = files.at("AutoGenSliderPuzzles_1Blank_ChangeFixed.txt");
  const std::vector<int> numbers = checkConverterFile(text, 2, true);
  ASSERT_GT(numbers.size(), 50u);
  EXPECT_LE(numbers.back(), 100);
  const std::vector<std::string> rawLines = linesOf(pipeline), lines = linesOf(text);
  // A level's number is the line of its raw path counted from 1, so number 5 must carry
  // rawLines[4]. A raw path that gives no level leaves a gap in the numbers, and the fifth line of
  // each record shows which path was used.
  for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(lines[k * 6 + 4], rawLines.at(numbers[k] - 1));
  EXPECT_NE(text.find('b'), std::string::npos) << "untouched blanks are fixed";
  EXPECT_EQ(files, filesIn(d.path() + "/b"));
  const std::vector<std::string> log = linesOf(readText(d.path() + "/a.log"));
  ASSERT_EQ(log.size(), 101u);
  EXPECT_EQ(log[99], "Level 100");
  EXPECT_EQ(log[100], "Done!!");
}

TEST_F(RoadConverters, BadResourcesStopTheRunWithOneLineNamingThem) {
  const std::string hundred = sampleLines("PipeLineRawLevels", 100, 1);
  std::string gap = hundred;
  gap.replace(41 * 17, 16, "");  // line 42 emptied
  struct Case {
    std::string tool;
    std::map<std::string, std::string> files;
    std::vector<std::string> extra;
    std::string message;
  };
  // The first two cases have a resource that is too short or has a gap. The third asks for a board
  // size with no resource at all. The fourth asks for raw resource 9 of a 3x3 board, whose nine
  // start cells are numbered 0 to 8.
  const Case cases[] = {
      {"convert-4x4",
       {{"PipeLineRawLevels", sampleLines("PipeLineRawLevels", 99, 1)}},
       {},
       "trottaway tool convert-4x4: PipeLineRawLevels has 99 lines; the 4x4 converter needs 100\n"},
      {"convert-4x4",
       {{"PipeLineRawLevels", gap}},
       {},
       "trottaway tool convert-4x4: PipeLineRawLevels line 42 is empty; the 4x4 converter needs 100 raw paths\n"},
      {"convert-6x6",
       {},
       {"--dimension", "7"},
       "trottaway tool convert-6x6: raw resource RawLevels_7x7_S0 is missing\n"},
      {"convert-6x6",
       {},
       {"--dimension", "3", "--raw", "9"},
       "trottaway tool convert-6x6: --raw 9 is past the last raw resource of a 3x3 board\n"},
  };
  int k = 0;
  for (const Case& c : cases) {
    // The folder is emptied for each case, so the resources of one can't satisfy the next.
    fs::remove_all(raw);
    fs::create_directories(raw);
    for (const auto& [name, text] : c.files) test::writeText(raw + "/" + name + ".txt", text);
    const std::string data = "case" + std::to_string(k++);
    const auto r = run(c.tool, data, c.extra);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, c.message);
    // The tool may have made its data folder before it stopped, so an empty folder is accepted but
    // a file in it is not.
    EXPECT_TRUE(!fs::exists(d.path() + "/" + data) || fs::is_empty(d.path() + "/" + data)) << "nothing written";
  }
}

TEST_F(RoadConverters, BadRawLinesAreSkippedWithALogLineAndTheRunGoesOn) {
  writeSixBySix();
  std::string s3 = readText(raw + "/RawLevels_6x6_S3.txt");
  s3.insert(37, "ABC\n" + std::string(35, '#') + "~\n");
  test::writeText(raw + "/RawLevels_6x6_S3.txt", s3);
  const auto r = run("convert-6x6", "a", {"--seed", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("2 raw lines or levels skipped"), std::string::npos) << r.out;
  const std::vector<std::string> log = linesOf(readText(d.path() + "/a.log"));
  const std::vector<std::string> expected = {
      "RawLevels_6x6_S3 line 2: 3 characters, not 36; skipped",
      "RawLevels_6x6_S3 line 3: character '~' at position 35 is not '#' or a road letter; skipped", "Done!!"};
  // Comparing the whole log also shows that no good line was refused and that the run still
  // reached "Done!!".
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(fs::exists(d.path() + "/a/Levels_6x6_S3.txt"));
}

// The batch converter's records of one board side, made by the commands at the top of road_tool.cpp into
// `t`/cN; the 6x6 collections take the same steps over 36 files.
std::string convertedRecords(int n, const std::string& t) {
  // The 4x4 records need raw paths generated first, while the 5x5 ones come straight from the
  // shipped resource 0. The seed is fixed, as the comparison with the shipped collections depends
  // on it. Failures are only recorded here, because a function that returns a value can't use
  // ASSERT, so callers test HasFailure() before they go on.
  const std::string folder = t + "/c" + std::to_string(n);
  if (n == 4) {
    EXPECT_EQ(runTrottaway({"tool", "generate-raw", "--dimension", "4", "--data-dir", t + "/raw4"}).status, 0);
    EXPECT_EQ(runTrottaway({"tool", "convert-6x6", "--dimension", "4", "--resources", t + "/raw4", "--data-dir", folder,
                            "--seed", "2026"})
                  .status,
              0);
  } else {
    EXPECT_EQ(runTrottaway(
                  {"tool", "convert-6x6", "--dimension", "5", "--raw", "0", "--data-dir", folder, "--seed", "2026"})
                  .status,
              0);
  }
  return folder;
}

// The 4x4 and 5x5 collections, each side a test of its own so that they run side by side.
class ShippedCollections : public ::testing::TestWithParam<int> {};

TEST_P(ShippedCollections, AreRemadeFromTheirCommands) {
  const int n = GetParam();
  TempDir d;
  const std::string folder = convertedRecords(n, d.path());
  ASSERT_FALSE(::testing::Test::HasFailure());
  const std::string size = std::to_string(n) + "x" + std::to_string(n);
  std::vector<std::string> args{"tool",  "make-slide-collections", "--dimension", std::to_string(n),
                                "--out", d.path() + "/out/made"};
  // filesIn() returns the names in sorted order, so the tool gets its input files in the same
  // order at each run.
  for (const auto& [name, text] : filesIn(folder)) args.push_back(folder + "/" + name);
  const auto r = runTrottaway(args);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* pack : {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"}) {
    const std::string name = "Levels_" + size + "_" + pack;
    EXPECT_TRUE(readText(d.path() + "/out/made/" + name + ".txt") == shipped(name))
        << name << " differs from the shipped file";
  }
}

INSTANTIATE_TEST_SUITE_P(RoadTools, ShippedCollections, ::testing::Values(4, 5),
                         [](const ::testing::TestParamInfo<int>& side) {
                           return std::to_string(side.param) + "x" + std::to_string(side.param);
                         });

TEST(RoadTools, MakeSlideCollectionsCountsTheRecordsFairToPlayWhenTooFew) {
  TempDir d;
  const std::string folder = convertedRecords(5, d.path());
  ASSERT_FALSE(::testing::Test::HasFailure());
  // Six packs of 5000 need 30000 records and this input has 6319 fit to use, so the request can't
  // be met.
  const auto tooFew = runTrottaway({"tool", "make-slide-collections", "--dimension", "5", "--per-pack", "5000", "--out",
                                    d.path() + "/out", folder + "/Levels_5x5_S0.txt"});
  EXPECT_EQ(tooFew.status, 1);
  EXPECT_EQ(tooFew.err,
            "trottaway tool make-slide-collections: 6319 different 5x5 records fair to play, fewer than the "
            "30000 needed for 5000 a pack\n");
  EXPECT_FALSE(fs::exists(d.path() + "/out")) << "nothing is written";
}

// The lines the scan must log for one collection text: every cell of the first 80 layouts that is not "b".
std::vector<std::string> expectedScan(const std::string& name, const std::string& text) {
  const std::vector<std::string> lines = linesOf(text);
  std::vector<std::string> out;
  // Records in a collection take five lines with the layout second, so record r has it at index 5
  // * (r - 1) + 1. Record 80 is at 396, hence the 397 lines a full scan needs. A shorter text ends
  // the loop early: with 200 lines, record 40 is at 196 and record 41 would be at 201.
  for (int r = 1; r <= 80 && static_cast<std::size_t>(5 * (r - 1) + 1) < lines.size(); ++r) {
    const std::string& layout = lines[5 * (r - 1) + 1];
    for (std::size_t k = 0; k < layout.size(); ++k)
      if (layout[k] != 'b')
        out.push_back("File:" + name + ",Level:" + std::to_string(r) + ",location:" + std::to_string(k) + "!=b");
  }
  return out;
}

TEST(RoadTools, ScanRecordsLogsExactlyTheCellsThatAreNotFixedBlanks) {
  TempDir d;
  const auto r = runTrottaway({"tool", "scan-records", "--data-dir", d.path(), "--log", d.path() + "/log.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected;
  for (const std::string& name : road::levelCollectionNames()) {
    const std::vector<std::string> lines = expectedScan(name, shipped(name));
    expected.insert(expected.end(), lines.begin(), lines.end());
    // This line closes each collection, whether or not any cell was logged for it, and so makes 18
    // in all.
    expected.push_back("Done!!");
  }
  const std::vector<std::string> log = linesOf(readText(d.path() + "/log.txt"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Done!!"), 18);
  // Comparing inside EXPECT_TRUE reports just the two line counts on a failure and not both logs
  // in full.
  EXPECT_TRUE(log == expected) << log.size() << " lines logged, " << expected.size() << " expected";
}

TEST(RoadTools, ScanRecordsNamesAShortCollectionAndReadsNothingPastItsEnd) {
  TempDir d;
  const std::string folder = d.path() + "/res";
  fs::create_directories(folder);
  const std::string full = shipped("Levels_5x5_Hard");
  const std::vector<std::string> lines = linesOf(full);
  std::string text;
  // The first 200 lines are 40 whole records, so the scan must log levels 1 to 40 and then report
  // 41 to 80 as unreadable.
  for (int k = 0; k < 200; ++k) text += lines.at(k) + "\n";
  test::writeText(folder + "/Levels_5x5_Hard.txt", text);
  // The folder holds only the shortened collection. The other 17 still have to be found among the
  // shipped resources for the run to log 18 closing lines.
  const auto r = runTrottaway(
      {"tool", "scan-records", "--resources", folder, "--data-dir", d.path(), "--log", d.path() + "/log.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "trottaway tool scan-records: Levels_5x5_Hard has 200 lines, fewer than 397: levels 41 to 80 could not be "
            "read\n");
  const std::vector<std::string> log = linesOf(readText(d.path() + "/log.txt"));
  std::vector<std::string> hard;
  for (const std::string& line : log)
    if (line.starts_with("File:Levels_5x5_Hard,")) hard.push_back(line);
  EXPECT_EQ(hard, expectedScan("Levels_5x5_Hard", text));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Done!!"), 18) << "the other collections are still scanned";
}

}  // namespace
}  // namespace tw
