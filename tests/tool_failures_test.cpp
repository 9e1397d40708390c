// What a designer sees when a tool or scene cannot do what it was asked: a log that cannot be written, an
// empty path, a resource that is no readable file, a pack that cannot be written, long values in errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_helpers.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::linesOf;
using test::readText;
using test::runTrottaway;

TEST(ToolFailures, ALogThatCannotBeWrittenIsOneLineAndAFailedRun) {
  test::TempDir d;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string data = d.path() + "/data";
  // /dev/full opens for writing like a normal file and fails each write with "No space left on
  // device", so the first two cases reach the failure after a successful open. The third fails at
  // the open itself, because the folder of the log is missing.
  const Case cases[] = {
      {{"tool", "scan-records", "--data-dir", data, "--log", "/dev/full"},
       "trottaway tool scan-records: cannot write log file /dev/full: No space left on device\n"},
      {{"tool", "check-links", "--data-dir", data, "--log", "/dev/full"},
       "trottaway tool check-links: cannot write log file /dev/full: No space left on device\n"},
      {{"tool", "scan-records", "--data-dir", data, "--log", d.path() + "/no/such/folder/log.txt"},
       "trottaway tool scan-records: cannot open log file " + d.path() +
           "/no/such/folder/log.txt: No such file or "
           "directory\n"},
  };
  for (const Case& c : cases) {
    const auto r = runTrottaway(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "") << "nothing claims the run went well";
  }
  // A scene's log copy on stderr stays; the failed file is said once at the end.
  const auto scene = runTrottaway(
      {"--headless", "--scene", "GenBestMoveData", "--frames", "2", "--data-dir", data, "--log", "/dev/full"});
  EXPECT_EQ(scene.status, 1);
  // Stops the test here when stderr is empty, since back() on an empty list is undefined.
  ASSERT_FALSE(linesOf(scene.err).empty());
  EXPECT_EQ(linesOf(scene.err).back(), "trottaway: cannot write log file /dev/full: No space left on device");
  // The line before the last one: the log's own final line, followed only by the error about the
  // file.
  EXPECT_EQ(linesOf(scene.err).rbegin()[1], "Done!!") << "the scan's lines still reached stderr";
}

// The counterpart of the failing log: with a file that takes the lines, stderr stays empty and the
// scan's closing line is found in the file.
TEST(ToolFailures, AWritableLogTakesTheLinesInsteadOfStderr) {
  test::TempDir d;
  const std::string log = d.path() + "/scan.txt";
  const auto r = runTrottaway({"tool", "scan-records", "--data-dir", d.path(), "--log", log});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(linesOf(readText(log)).back(), "Done!!");
}

TEST(ToolFailures, EmptyPathsAreRefusedInsteadOfFallingBackToTheDefault) {
  test::TempDir d;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The prefix tells which parser refused: tools put their name in it, while the headless program
  // and "save" answer as plain "trottaway". An empty file argument has no option name to show, so
  // it is reported as "files".
  const Case cases[] = {
      {{"tool", "scan-records", "--data-dir", ""}, "trottaway tool scan-records: --data-dir must not be empty\n"},
      {{"tool", "count-pairs", "--resources", ""}, "trottaway tool count-pairs: --resources must not be empty\n"},
      {{"tool", "check-links", "--log", ""}, "trottaway tool check-links: --log must not be empty\n"},
      {{"tool", "make-levels", "--out", ""}, "trottaway tool make-levels: --out must not be empty\n"},
      {{"tool", "make-links", "--out", ""}, "trottaway tool make-links: --out must not be empty\n"},
      {{"tool", "solve-links", ""}, "trottaway tool solve-links: files must not be empty\n"},
      {{"--headless", "--data-dir", ""}, "trottaway: --data-dir must not be empty\n"},
      {{"--headless", "--screenshot", ""}, "trottaway: --screenshot must not be empty\n"},
      {{"save", "show", "--data-dir", ""}, "trottaway: --data-dir must not be empty\n"},
  };
  for (const Case& c : cases) {
    // Runs inside the empty temporary folder, so that output written to a relative default path
    // would show up in the check after the loop.
    const auto r = runTrottaway(c.args, d.path());
    // A refused command line ends with 2, unlike the 1 of a tool that started and then failed.
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_TRUE(fs::is_empty(d.path())) << "nothing was written where the program ran";
}

TEST(ToolFailures, AResourceThatIsNoReadableFileIsNamedNotReplacedByTheShippedOne) {
  test::TempDir d;
  const std::string res = d.path() + "/res", name = res + "/LinkLevels7x7.txt";
  struct Case {
    const char* why;
    std::function<void()> make;
  };
  // Each entry puts something unusable at the resource's path. Opening a FIFO without a writer
  // blocks and /dev/zero has no end, so a program that simply read them would hang instead of
  // reporting. The last entry is a link to nowhere: the name is there but its target is not, which
  // must count as an error and not as an absent override.
  const Case cases[] = {
      {"is a FIFO", [&] { ::mkfifo(name.c_str(), 0644); }},
      {"is a folder", [&] { fs::create_directories(name + "/inside"); }},
      {"is a character device", [&] { fs::create_symlink("/dev/zero", name); }},
      {"cannot be read: no such file or directory", [&] { fs::create_symlink(res + "/nowhere", name); }},
  };
  for (const Case& c : cases) {
    // Clears the entry of the case before, as mkfifo and create_symlink fail on a name that
    // exists. remove_all deletes links themselves and leaves their targets alone.
    fs::remove_all(res);
    fs::create_directories(res);
    c.make();
    const auto r = runTrottaway({"tool", "check-links", "--resources", res, "--data-dir", d.path() + "/data"});
    EXPECT_EQ(r.status, 1) << c.why;
    EXPECT_EQ(r.err, "trottaway tool check-links: resource " + name + " " + c.why + "\n");
    EXPECT_EQ(r.out, "") << "the shipped collection was not checked instead";
  }
  // Uses the dangling link the last case left in the folder, so that case has to stay last. The
  // scene ends with 2 where the tool ended with 1.
  const auto scene = runTrottaway(
      {"--headless", "--scene", "AutoGenerateLevel", "--resources", res, "--data-dir", d.path() + "/data"});
  EXPECT_EQ(scene.status, 2);
  EXPECT_EQ(scene.err, "trottaway: resource " + name + " cannot be read: no such file or directory\n");
}

TEST(ToolFailures, MakeLevelsSaysWhyAPackCannotBeWrittenAndClearsWhatAStoppedRunLeft) {
  test::TempDir d;
  const std::string out = d.path() + "/out";
  // A folder under the pack's file name makes the final replacement fail after the levels have a
  // place to go wrong only at that path.
  fs::create_directories(out + "/Corvale_Levels_Practice.txt");
  // The leftover belongs to another pack than the one being made, so the clearing has to reach
  // beyond the run's own temporary file.
  test::writeText(out + "/Corvale_Levels_Easy.txt.tmp", "half a pack");
  const auto r = runTrottaway({"tool", "make-levels", "--pack", "1", "--out", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "trottaway tool make-levels: cannot replace " + out +
                       "/Corvale_Levels_Practice.txt: it is a directory, not a regular file\n");
  // The whole folder is listed, so neither the old leftover nor a temporary from this failed run
  // can go unnoticed.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(out)) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Corvale_Levels_Practice.txt"}) << "no temporary stays behind";
}

TEST(ToolFailures, LongValuesAreCutAndCountsAgree) {
  test::TempDir d;
  const std::string digits(100000, '7');
  test::writeText(d.path() + "/big.txt", "Level " + digits + "\nAB##\n");
  const auto level = runTrottaway({"tool", "solve-links", d.path() + "/big.txt"});
  // A hundred thousand digits are echoed as the first 40 and "...", and the limit named is the
  // largest 32-bit signed integer.
  EXPECT_EQ(level.err, "trottaway tool solve-links: " + d.path() + "/big.txt line 1: level number " +
                           std::string(40, '7') + "... is too large (at most 2147483647)\n");
  const auto tool = runTrottaway({"tool", std::string(500, 'x')});
  // Looking for 41 in a row proves that at most 40 were echoed, whatever the rest of the message
  // says. The failure text is cut too, to keep a long echo out of the test log.
  EXPECT_EQ(tool.err.find(std::string(41, 'x')), std::string::npos) << tool.err.substr(0, 200);
  const auto extra = runTrottaway({"tool", "scan-records", std::string(500, 'y')});
  EXPECT_EQ(extra.status, 2);
  EXPECT_EQ(extra.err.find(std::string(41, 'y')), std::string::npos) << extra.err.substr(0, 200);
  const auto size = runTrottaway({"--headless", "--size", digits});
  EXPECT_EQ(size.err, "trottaway: --size must be WIDTHxHEIGHT, e.g. 540x1080: '" + std::string(40, '7') + "...'\n");
  // 4294967297 is 2^32 + 1, which becomes 1 when cut to 32 bits, a count within 0 to 64. The range
  // therefore has to be checked on the full value.
  const auto threads = runTrottaway({"tool", "make-links", "--threads", "4294967297"});
  EXPECT_EQ(threads.err, "trottaway tool make-links: --threads must be 0 to 64\n");
}

// Every tool that writes says with --dry-run what it would write, and writes nothing: not even its folder.
TEST(DryRun, EveryWritingToolSaysWhatItWouldWriteAndWritesNothing) {
  test::TempDir d;
  // Neither folder is created by the test, so finding one later means that a dry run made it.
  const std::string data = d.path() + "/data", out = d.path() + "/out";
  // A 4x4 batch file to gather collections from, made outside the folders the dry runs name.
  ASSERT_EQ(runTrottaway({"tool", "generate-raw", "--dimension", "4", "--data-dir", d.path() + "/raw"}).status, 0);
  // Reads the raw file of the run above as its resources and writes real level files, which the
  // collection case needs as input. The fixed seed keeps them the same from run to run.
  ASSERT_EQ(runTrottaway({"tool", "convert-6x6", "--dimension", "4", "--resources", d.path() + "/raw", "--data-dir",
                          d.path() + "/made", "--seed", "3"})
                .status,
            0);
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(d.path() + "/made")) made.push_back(entry.path().string());
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  std::vector<std::string> collect{"tool", "make-slide-collections", "--dimension", "4", "--out", out, "--dry-run"};
  // The input files go after the options as plain arguments, in whatever order the folder listing
  // gave them.
  collect.insert(collect.end(), made.begin(), made.end());
  // Each text is only the start of the first line, for output whose numbers vary. The generate-raw
  // case is stricter: the real run above started without a file, so that file's size is the exact
  // byte count the dry run must announce.
  const Case cases[] = {
      {{"tool", "generate-raw", "--dimension", "4", "--data-dir", data, "--dry-run"},
       "would append " + std::to_string(fs::file_size(d.path() + "/raw/RawLevels_4x4_S0.txt")) + " bytes to " + data +
           "/RawLevels_4x4_S0.txt"},
      {{"tool", "convert-4x4", "--data-dir", data, "--seed", "1", "--dry-run"}, "would append "},
      {{"tool", "count-pairs", "--data-dir", data, "--dry-run"}, "Done!!"},
      {{"tool", "make-levels", "--pack", "1", "--out", out, "--dry-run"},
       "would write " + out + "/Corvale_Levels_Practice.txt: 300 levels"},
      {{"tool", "make-links", "--out", out, "--dry-run"}, "would write " + out + "/LinkLevels.txt: "},
      {collect, "left out "},
  };
  for (const Case& c : cases) {
    const auto r = runTrottaway(c.args);
    EXPECT_EQ(r.status, 0) << c.args[1] << ": " << r.err;
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_FALSE(lines.empty()) << c.args[1];
    EXPECT_TRUE(lines.front().starts_with(c.firstLine)) << c.args[1] << ": " << lines.front();
    // Searched in the whole output, because count-pairs prints "Done!!" first and says what it
    // would write further down.
    EXPECT_NE(r.out.find("would "), std::string::npos) << c.args[1];
    // Checked after each tool and not once at the end, so the first failure names the tool that
    // made the folder.
    EXPECT_FALSE(fs::exists(data)) << c.args[1] << " made the data folder";
    EXPECT_FALSE(fs::exists(out)) << c.args[1] << " made its output folder";
  }
}

}  // namespace
}  // namespace tw
