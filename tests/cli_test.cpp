// The program from outside: a level played to the end by script, the save file, bad options and scripts.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <SDL_image.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "cli_helpers.h"
#include "rules/board.h"
#include "rules/save_record.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::runTrottaway;

using test::packLine;
using test::solutionScript;

// Reads the save back through a second run of the program, so the tests judge what reached the
// disk and not what the game held in memory. The status check is an EXPECT because a function that
// returns a value cannot use ASSERT; if the run printed no JSON, the parse throws and the test
// fails there.
nlohmann::json saveShow(const std::string& dir) {
  auto r = runTrottaway({"save", "show", "--data-dir", dir});
  EXPECT_EQ(r.status, 0) << r.err;
  return nlohmann::json::parse(r.out);
}

TEST(Cli, ScriptedSolutionCompletesTheFirstLevelOfEveryPack) {
  for (int pack = 1; pack <= 6; ++pack) {
    // A fresh folder for each pack: the counts below hold only for a save that starts from
    // nothing.
    test::TempDir d;
    std::string level = packLine(pack, 1);
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the program opens it. With 16 cells the drag takes frames 5 to 20 and the
    // release falls on frame 21, far inside the 900 frames of the run.
    std::ofstream(d.path() + "/drag.txt") << solutionScript(level, 5);
    auto r = runTrottaway({"--headless", "--scene", "Game3D", "--set", "SelectedPack=" + std::to_string(pack), "--set",
                           "SelectedLevel=1", "--data-dir", d.path(), "--input", d.path() + "/drag.txt", "--frames",
                           "900", "--seed", "11"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto j = saveShow(d.path());
    // In pack order, so pack 1 reads entry 0. Element 0 of each field is level 1, which the drag
    // completes, and element 1 is level 2, which must stay untouched.
    static const char* fields[] = {"LevelDataPractice", "LevelDataEntrance", "LevelDataEasy",
                                   "LevelDataMedium",   "LevelDataHard",     "LevelDataExtreme"};
    EXPECT_EQ(j[fields[pack - 1]][0], 1) << pack;
    EXPECT_EQ(j[fields[pack - 1]][1], 0) << pack;
    EXPECT_EQ(j["hints"], 3);
    int cells = 0;
    // Counts the squares that are not holes, each comparison adding 0 or 1; substr keeps to the
    // n*n squares of the grid. The bus's own square gives no pickup, hence the minus one: a 3x3
    // grid with one hole has 8 open squares and gives 7 pickups.
    for (char c : level.substr(0, boardDimension(level) * boardDimension(level))) cells += c != '#';
    EXPECT_EQ(j["pickups"], cells - 1) << pack;
  }
}

TEST(Cli, ADragThatSkipsACellCompletesNothing) {
  test::TempDir d;
  std::string level = packLine(1, 1);
  // Drop the second cell of the solution: every later step is then not a neighbour of the end.
  std::string script = solutionScript(level, 5);
  // Start of the script's second line. The erase takes that line with its newline, so the script
  // goes from "at 5" straight to "at 7", and the drag still begins on the bus.
  auto second = script.find('\n') + 1;
  script.erase(second, script.find('\n', second) + 1 - second);
  std::ofstream(d.path() + "/drag.txt") << script;
  auto r = runTrottaway({"--headless", "--scene", "Game3D", "--data-dir", d.path(), "--input", d.path() + "/drag.txt",
                         "--frames", "400", "--dump", d.path() + "/dump.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto j = saveShow(d.path());
  EXPECT_EQ(j["LevelDataPractice"][0], 0);
  EXPECT_EQ(j["pickups"], 0);
  auto dump = nlohmann::json::parse(test::readText(d.path() + "/dump.json"));
  EXPECT_EQ(dump["scene"], "Game3D");
  int lines = 0;
  for (auto& o : dump["objects"])
    if (o.contains("line")) {
      ++lines;
      EXPECT_LT(o["line"]["points"].size(), solutionCells(level).size());
    }
  // Exactly one object carries a line. Without this count the size check in the loop would also
  // pass on a dump that has no line at all.
  EXPECT_EQ(lines, 1);
}

TEST(Cli, BadOptionsAndScriptsAreRefusedWithOneLineAndStatus2) {
  test::TempDir d;
  std::ofstream(d.path() + "/bad.txt") << "at 1 touch began 1 2\nat 2 touch sideways 3 4\n";
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // A row's text needs only to occur somewhere in the message; rows that spell out the "trottaway"
  // prefix also pin which command is speaking. The number limits are probed just past their edge:
  // 18446744073709551616 is 2^64, one more than the largest seed, and 1000000001 is one frame too
  // many.
  const Case cases[] = {
      {{"--bogus"}, "bogus"},
      {{"--size", "wide"}, "--size"},
      {{"--frames", "-3"}, "frames"},
      {{"--ads", "maybe"}, "ads"},
      {{"--headless", "--set", "Colour=1"}, "Colour"},
      {{"--headless", "--set", "SelectedPack=x"}, "SelectedPack"},
      {{"--headless", "--set", "SelectedPack"}, "FIELD=VALUE"},
      {{"--headless", "--scene", "Nowhere"}, "Nowhere"},
      {{"--headless", "--input", d.path() + "/missing.txt"}, "missing.txt"},
      {{"--headless", "--input", d.path() + "/bad.txt"}, "line 2"},
      {{"--size", "540x0"}, "--size"},
      {{"--size", "+540x1080"}, "--size"},
      {{"--size", "540x1080x2"}, "--size"},
      {{"--size", " 540x1080"}, "--size"},
      {{"tool", "no-such-tool"}, "no-such-tool"},
      {{"tool", "make-levels", "--bogus"}, "trottaway tool make-levels: "},
      {{"tool", "check-levels"}, "trottaway tool check-levels: "},
      {{"tool"}, "trottaway tool: "},
      // A seed is 0 to 2^64-1 in plain digits; nothing is wrapped into that range.
      {{"--headless", "--seed", "-1"}, "trottaway: --seed must be 0 to 18446744073709551615"},
      {{"--headless", "--seed", "18446744073709551616"}, "--seed must be 0 to 18446744073709551615"},
      {{"--headless", "--seed", "99999999999999999999999"}, "--seed must be 0 to 18446744073709551615"},
      {{"--headless", "--seed", "+5"}, "--seed must be"},
      {{"--headless", "--seed", "5x"}, "--seed must be"},
      {{"tool", "convert-4x4", "--seed", "-1"}, "trottaway tool convert-4x4: --seed must be 0 to 18446744073709551615"},
      // A frame count past what a script may reach is refused, not clamped into a run that never ends.
      {{"--headless", "--frames", "1000000001"}, "trottaway: --frames must be 0 to 1000000000"},
      {{"--headless", "--frames", "99999999999999999999"}, "--frames must be 0 to 1000000000"},
      {{"--headless", "--resources", d.path() + "/no-such-folder"},
       "--resources " + d.path() + "/no-such-folder: no such folder"},
      {{"--headless", "--resources", d.path() + "/bad.txt"}, "--resources " + d.path() + "/bad.txt is not a folder"},
      {{"tool", "scan-records", "--resources", d.path() + "/no-such-folder"},
       "trottaway tool scan-records: --resources " + d.path() + "/no-such-folder: no such folder"},
      // Ranges read as people write them.
      {{"tool", "solve-links", "--max-states", "0", "x"},
       "trottaway tool solve-links: --max-states must be at least 1"},
      {{"tool", "solve-links", "--max-states", "99999999999999999999", "x"}, "--max-states must be at most "},
      {{"tool", "generate-raw", "--dimension", "9"}, "trottaway tool generate-raw: --dimension must be 4 to 8"},
      {{"tool", "convert-6x6", "--raw", "x"}, "trottaway tool convert-6x6: --raw must be 0 to 63"},
      {{"tool", "make-links", "--threads", "-1"}, "trottaway tool make-links: --threads must be 0 to 64"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", d.path()});
    // Tool rows run exactly as written. With a data folder appended, the bare "tool" row would no
    // longer be a bare "tool".
    if (c.args[0] == "tool") args = c.args;
    auto r = runTrottaway(args);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    // One newline in all: the message stands alone, with no usage text after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Cli, TheSizeIsTakenExactlyWhenEachSideIsOneTo8192HoweverManyLeadingZeros) {
  // A script point beyond every screen: its error names the screen the size made, after every option is taken.
  test::TempDir d;
  // Pixels count from 0, so x = 8192 lies outside even the widest screen allowed, 8192 across.
  // Every accepted size therefore still ends in an error, one that quotes the screen as the
  // program understood it.
  std::ofstream(d.path() + "/off.txt") << "at 0 touch began 8192 0\n";
  struct Case {
    const char* size;
    const char* screen;  // nullptr: refused
  };
  // The value decides, not the number of digits: "0000000001" is 1 and passes, while "000000" is
  // still 0 and "000008193" is still one too wide.
  const Case cases[] = {
      {"540x1080", "540x1080"},
      {"0540x1080", "540x1080"},
      {"000540x001080", "540x1080"},
      {"0000000001x8192", "1x8192"},
      {"8192x1", "8192x1"},
      {"8193x1", nullptr},
      {"0x5", nullptr},
      {"000000x5", nullptr},
      {"000008193x1", nullptr},
      {"54 0x1080", nullptr},
      {"540x", nullptr},
      {"x1080", nullptr},
  };
  for (const Case& c : cases) {
    auto r = runTrottaway({"--headless", "--data-dir", d.path(), "--input", d.path() + "/off.txt", "--size", c.size});
    // Status 2 in both kinds of row: a refused size fails at the option, an accepted one at the
    // script. Only the message tells them apart.
    EXPECT_EQ(r.status, 2) << c.size;
    if (c.screen)
      EXPECT_NE(r.err.find(std::string("outside the ") + c.screen + " screen"), std::string::npos)
          << c.size << ": " << r.err;
    else EXPECT_NE(r.err.find("--size must be WIDTHxHEIGHT"), std::string::npos) << c.size << ": " << r.err;
  }
}

TEST(Cli, ToolHelpListsTheToolsAndEachToolItsOptions) {
  auto list = runTrottaway({"tool", "--help"});
  // Asking for help is a success: status 0 and text on standard output, where a refused command
  // gives status 2 and a line on standard error.
  EXPECT_EQ(list.status, 0);
  for (const char* tool : {"make-levels", "check-levels"}) EXPECT_NE(list.out.find(tool), std::string::npos) << tool;
  auto one = runTrottaway({"tool", "make-levels", "--help"});
  EXPECT_EQ(one.status, 0);
  for (const char* opt : {"--data-dir", "--resources", "--seed", "--log", "--pack", "--out"})
    EXPECT_NE(one.out.find(opt), std::string::npos) << opt;
}

TEST(Cli, LogStartsANewFileUnlessAppending) {
  test::TempDir d;
  std::string log = d.path() + "/log.txt";
  // Content from before the run, so that a log which was added to can be told from one started
  // anew.
  std::ofstream(log) << "old line\n";
  std::vector<std::string> base{"--headless", "--scene", "Game3D", "--data-dir", d.path(), "--ads", "off"};
  auto fresh = base;
  fresh.insert(fresh.end(), {"--log", log});
  ASSERT_EQ(runTrottaway(fresh).status, 0);
  std::string first = test::readText(log);
  EXPECT_EQ(first.find("old line"), std::string::npos);
  // An empty first log would make the starts_with check further down true of anything.
  EXPECT_FALSE(first.empty());
  // Differs from the run before by the one option, on the same log file. The earlier text must
  // survive byte for byte at the front, with more after it.
  auto appended = fresh;
  appended.push_back("--log-append");
  ASSERT_EQ(runTrottaway(appended).status, 0);
  std::string both = test::readText(log);
  EXPECT_TRUE(both.starts_with(first)) << both;
  EXPECT_GT(both.size(), first.size()) << both;
}

// Runs the program from `workDir` under env(1) with `env` words; stderr in `err`.
test::RunResult runWithEnvironment(const std::string& workDir, const std::vector<std::string>& env,
                                   const std::vector<std::string>& args) {
  // Each word is quoted by itself, so "-u", "HOME" and "NAME=value" reach env(1) as separate
  // arguments. The && keeps the program from running in the caller's folder when the cd fails.
  std::string cmd = "cd " + test::quoteArg(workDir) + " && env";
  for (const std::string& word : env) cmd.append(" ").append(test::quoteArg(word));
  cmd.append(" ").append(test::quoteArg(TROTTAWAY_BINARY));
  for (const std::string& a : args) cmd.append(" ").append(test::quoteArg(a));
  // These names are relative and take effect after the cd, so both files land in workDir itself; a
  // caller that lists the folder has to leave them out.
  cmd.append(" >out 2>err </dev/null");
  int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readText(workDir + "/out"), test::readText(workDir + "/err")};
}

TEST(Cli, WithoutHomeOrADataFolderEveryCommandRefusesToGuessOne) {
  // The -u options come first because env(1) stops reading options at the first NAME=value word.
  const std::vector<std::string> noHome = {"-u", "HOME", "-u", "XDG_DATA_HOME", "XDG_CACHE_HOME=relative"};
  const std::vector<std::vector<std::string>> commands = {{"--headless", "--frames", "2"},
                                                          {"save", "show"},
                                                          {"tool", "check-links"},
                                                          {"tool", "make-levels", "--pack", "1"}};
  for (const auto& command : commands) {
    // A new folder for each command, so a stray file is blamed on the command that wrote it.
    test::TempDir w;
    auto r = runWithEnvironment(w.path(), noHome, command);
    EXPECT_NE(r.status, 0) << command[0] << " " << r.err;
    EXPECT_NE(r.err.find("HOME is not set"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--data-dir"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Nothing lands in the working folder in place of a data folder.
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(w.path()))
      if (e.path().filename() != "out" && e.path().filename() != "err") left.push_back(e.path().filename());
    // The streamed text is evaluated only when the check fails, so front() is reached only with at
    // least one name in the list.
    EXPECT_TRUE(left.empty()) << command[0] << " left " << left.front();
  }
  // A relative XDG_DATA_HOME is no way out either; --data-dir is.
  test::TempDir w;
  auto relative = runWithEnvironment(w.path(), {"-u", "HOME", "XDG_DATA_HOME=data"}, {"--headless", "--frames", "2"});
  EXPECT_NE(relative.status, 0) << relative.err;
  // HOME is still unset here; the option alone is enough, and the program makes the folder, which
  // did not exist before.
  auto given = runWithEnvironment(w.path(), noHome, {"--headless", "--frames", "2", "--data-dir", w.path() + "/data"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_TRUE(fs::is_directory(w.path() + "/data"));
}

TEST(Cli, AnExplicitDataFolderInsideTheShippedResourcesIsRefused) {
  auto r = runTrottaway(
      {"--headless", "--frames", "2", "--data-dir", std::string(TROTTAWAY_BUILD_DIR) + "/resources/road"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("lies in the shipped resources"), std::string::npos) << r.err;
  // The refusal must come before anything is written: no save may turn up among the sources.
  EXPECT_FALSE(fs::exists(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/road/TrottawayData.data"));
}

// The version given to project() in CMakeLists.txt.
std::string projectVersion() {
  const std::string cmake = test::sourceText("CMakeLists.txt");
  // The trailing space is part of the key, so the version starts right after it. It ends at the
  // next space or bracket: "project(trottaway VERSION 1.2.3 LANGUAGES CXX)" yields "1.2.3". When
  // the key is not found, the phrase returned matches no printed version, and the comparison that
  // fails shows it.
  const std::string key = "project(trottaway VERSION ";
  const auto at = cmake.find(key);
  if (at == std::string::npos) return "no project version";
  const auto from = at + key.size();
  return cmake.substr(from, cmake.find_first_of(" )", from) - from);
}

// Both the version test and the usage test walk this list. A new tool has to be added here by
// hand, or neither of them covers it.
const std::vector<std::string> kToolNames = {
    "generate-raw", "convert-6x6", "convert-4x4",  "scan-records", "make-slide-collections",
    "check-links",  "count-pairs", "solve-links",  "make-links",   "make-levels",
    "check-levels", "daily-level", "endless-level"};

TEST(Cli, VersionIsPrintedByTheProgramAndEveryTool) {
  std::vector<std::vector<std::string>> commands = {{"--version"}, {"tool", "--version"}};
  for (const std::string& tool : kToolNames) commands.push_back({"tool", tool, "--version"});
  for (const auto& args : commands) {
    auto r = runTrottaway(args);
    EXPECT_EQ(r.status, 0) << args[args.size() - 2] << " " << r.err;
    EXPECT_EQ(r.out, "trottaway " + projectVersion() + "\n") << args[args.size() - 2];
    // Nothing on standard error, and the line above is matched whole, so the output can be read by
    // another program as it is.
    EXPECT_EQ(r.err, "");
  }
}

TEST(Cli, EveryToolIsListedAndItsUsageLineNamesIt) {
  const std::string list = runTrottaway({"tool", "--help"}).out;
  for (const std::string& tool : kToolNames) {
    EXPECT_NE(list.find(tool), std::string::npos) << tool;
    auto r = runTrottaway({"tool", tool, "--help"});
    EXPECT_EQ(r.status, 0) << tool;
    const std::string usage = "Usage: trottaway tool " + tool + " [OPTIONS]";
    // The newline in front requires the usage to begin a line of its own, with some text before
    // it.
    EXPECT_NE(r.out.find("\n" + usage), std::string::npos) << r.out;
  }
}

// A command whose standard output is a full disk fails with one line on stderr, whatever it printed.
TEST(Cli, AFailedWriteToStandardOutputExits1) {
  // On Linux, /dev/full fails each write with "no space left", which stands in for a full disk.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  test::TempDir d;
  const std::string puzzle = d.file("two.txt");
  test::writeText(puzzle, "Level 1\nA##B#####CC#A##B\n\nLevel 2\nA##############A\n");
  // Makes the save that "save show" prints below. The next line shows that command succeeding on
  // it, so its later failure comes from the output alone.
  ASSERT_EQ(runTrottaway({"--headless", "--scene", "Game3D", "--data-dir", d.path(), "--ads", "off"}).status, 0);
  ASSERT_EQ(runTrottaway({"save", "show", "--data-dir", d.path()}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string prefix;
  };
  // Short output such as a version line can sit in a buffer until the last flush, so the failure
  // may show only as the program ends; long output may meet it earlier. Both must end in the same
  // message.
  const Case cases[] = {
      {{"tool", "solve-links", puzzle}, "trottaway tool solve-links: "},
      {{"tool", "check-levels", test::sourcePath("resources/levels/Corvale_Levels_Practice.txt")},
       "trottaway tool check-levels: "},
      {{"tool", "solve-links", "--help"}, "trottaway tool solve-links: "},
      {{"tool", "make-levels", "--version"}, "trottaway tool make-levels: "},
      {{"--version"}, "trottaway: "},
      {{"--help"}, "trottaway: "},
      {{"save", "show", "--data-dir", d.path()}, "trottaway: "},
  };
  for (const Case& c : cases) {
    std::string cmd = test::quoteArg(TROTTAWAY_BINARY);
    for (const auto& a : c.args) cmd += " " + test::quoteArg(a);
    // Built by hand because runTrottaway sends standard output to a file of its own. Standard
    // error still goes to a real file, so the one line can be read back.
    cmd += " >/dev/full 2>" + test::quoteArg(d.file("err")) + " </dev/null";
    const int raw = std::system(cmd.c_str());
    const std::string err = test::readText(d.file("err"));
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << c.args[1] << " " << err;
    EXPECT_EQ(err, c.prefix + "cannot write to standard output\n") << c.args[1];
  }
  // The same commands with a working standard output succeed.
  EXPECT_EQ(runTrottaway({"tool", "solve-links", puzzle}).status, 0);
}

TEST(Cli, HelpListsTheOptions) {
  auto r = runTrottaway({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* opt : {"--scene", "--data-dir", "--resources", "--lang", "--size", "--seed", "--set", "--headless",
                          "--frames", "--input", "--screenshot", "--log", "--ads", "--dump"})
    EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Cli, CorruptSaveIsKeptAsideAndTheGameStartsFromDefaults) {
  test::TempDir d;
  std::ofstream(d.path() + "/TrottawayData.data") << "not a save record at all";
  auto r = runTrottaway(
      {"--headless", "--scene", "Game3D", "--data-dir", d.path(), "--frames", "3", "--log", d.path() + "/log.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  int bad = 0;
  for (auto& e : fs::directory_iterator(d.path()))
    if (e.path().filename().string().rfind("TrottawayData.data.bad.", 0) == 0) {
      ++bad;
      EXPECT_EQ(test::readText(e.path().string()), "not a save record at all");
    }
  // Exactly one copy, with its bytes unchanged. The part of the name after "bad." is left open.
  EXPECT_EQ(bad, 1);
  auto j = saveShow(d.path());
  EXPECT_EQ(j["hints"], 3);
  std::string log = test::readText(d.path() + "/log.txt");
  EXPECT_NE(log.find("moved to"), std::string::npos) << log;
}

TEST(Cli, KillingTheProgramWhileItSavesNeverLeavesAnUnreadableSave) {
  test::TempDir d;
  std::string script;
  // One call a frame, from frame 1 to 19999, to keep the program busy changing the save whenever
  // the kill lands.
  for (int f = 1; f < 20000; ++f) script += "at " + std::to_string(f) + " call AddDiamond\n";
  std::ofstream(d.path() + "/saves.txt") << script;
  // A fixed seed gives the same eight delays in every run, though where in a save each kill falls
  // still depends on the machine. The rounds share one folder, so each later round starts from
  // what the last kill left.
  std::mt19937 rng(1234);
  for (int round = 0; round < 8; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      execl(TROTTAWAY_BINARY, TROTTAWAY_BINARY, "--headless", "--scene", "Game3D", "--data-dir", d.path().c_str(),
            "--input", (d.path() + "/saves.txt").c_str(), "--frames", "20000", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffered output the child
      // inherited from the test process, which would otherwise run or print twice.
      _exit(127);
    }
    // Kill at a random moment once saving has begun: a slow start (a sanitizer build on a busy machine) must
    // not use up the delay before the first save.
    for (int wait = 0; wait < 2000 && !std::filesystem::exists(savePath(d.path())); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // 0 to 249 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 250));
    // SIGKILL cannot be caught, so the program has no chance to finish or tidy up a write.
    kill(pid, SIGKILL);
    int st = 0;
    // The kill takes effect in its own time; waiting makes sure the writer is gone before its file
    // is read, and leaves no zombie behind.
    waitpid(pid, &st, 0);
    auto loaded = loadSaveFile(savePath(d.path()));
    EXPECT_NE(loaded.status, SaveLoadStatus::Bad) << "round " << round << ": " << loaded.reason;
  }
  auto j = saveShow(d.path());
  // A lower bound only, since how many calls ran before each kill varies.
  EXPECT_GE(j["hints"].get<int>(), 3);
}

TEST(Cli, ScreenshotOfABoardShowsItAcrossTheWidth) {
  test::TempDir d;
  // A 6x6 level fills the 6 world units the camera shows across a tall phone screen.
  int pack = 5;
  std::string level = packLine(pack, 1);
  ASSERT_EQ(boardDimension(level), 6);
  std::string shot = d.path() + "/board.png";
  auto r = runTrottaway({"--headless", "--scene", "Game3D", "--set", "SelectedPack=5", "--data-dir", d.path(),
                         "--frames", "60", "--screenshot", shot});
  ASSERT_EQ(r.status, 0) << r.err;
  SDL_Surface* s = IMG_Load(shot.c_str());
  // IMG_Load returns null when the file is missing or cannot be decoded, and the lines below read
  // through the pointer.
  ASSERT_NE(s, nullptr);
  // No --size is given, so these are the program's default width and height.
  EXPECT_EQ(s->w, 540);
  EXPECT_EQ(s->h, 1080);
  // The surface belongs to the caller. The size checks above are EXPECTs, so a mismatch still gets
  // here and frees it.
  SDL_FreeSurface(s);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(Cli, TheWindowTakesAMouseDragUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir d;
  // The solution drag again, with the mouse: down on the bus, moves, up at the end.
  std::string mouse, script = solutionScript(packLine(1, 1), 30);
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    // Turns "at 30 touch began X Y" into "at 30 mouse down X Y"; frame and position stay as they
    // were. A line holds just one of the three phrases, so at most one replacement happens.
    for (auto [from, to] :
         {std::pair{"touch began", "mouse down"}, {"touch moved", "mouse move"}, {"touch ended", "mouse up"}})
      if (auto p = line.find(from); p != std::string::npos) line.replace(p, std::string(from).size(), to);
    mouse += line + "\n";
  }
  std::ofstream(d.path() + "/mouse.txt") << mouse;
  std::string cmd = test::windowCommand(
      "600x1200", "--size 540x1080 --ads off --scene Game3D --frames 200 --data-dir " + test::quoteArg(d.path()) +
                      " --input " + test::quoteArg(d.path() + "/mouse.txt"));
  // xvfb-run passes on the exit status of the program it ran, and windowCommand discards all
  // output, so the status is the only sign of a failed run.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto j = saveShow(d.path());
  EXPECT_EQ(j["LevelDataPractice"][0], 1);
  EXPECT_EQ(j["LevelDataPractice"][1], 0);
}

// The pictures a window keeps go to the cache folder; the data folder holds the player's data only.
TEST(Cli, TheWindowKeepsItsPicturesInTheCacheFolder) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  test::TempDir d;
  // Two separate folders, so a picture written to the wrong one shows.
  const std::string cache = d.path() + "/cache", data = d.path() + "/data";
  // The assignment stands before the whole command, so xvfb-run gets it in its environment and
  // hands it on to the program.
  std::string cmd = "XDG_CACHE_HOME=" + test::quoteArg(cache) + " " +
                    test::windowCommand("600x1200", "--size 540x1080 --ads off --scene Game3D --frames 20 --data-dir " +
                                                        test::quoteArg(data));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int kept = 0;
  // Adds 1 for each file ending in .px. If the folder was never made, the iterator throws and the
  // test fails here.
  for (auto& e : fs::directory_iterator(cache + "/trottaway/pictures")) kept += e.path().extension() == ".px";
  EXPECT_GT(kept, 0);
  EXPECT_FALSE(fs::exists(data + "/pictures"));
}

}  // namespace
}  // namespace tw
