// The two programs: trottaway runs tools and headless scenes with no SDL loaded, and hands every run that shows
// or draws the game to trottaway-sdl beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_helpers.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

RunResult runShell(const std::string& command) {
  TempDir tmp;
  const std::string cmd = command + " >" + quoteArg(tmp.path() + "/out") + " 2>" + quoteArg(tmp.path() + "/err");
  const int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readText(tmp.path() + "/out");
  r.err = readText(tmp.path() + "/err");
  return r;
}

TEST(ProgramSplit, TheToolProgramNeedsNoSdlLibrary) {
  const RunResult ldd = runShell("ldd " + quoteArg(TROTTAWAY_BINARY));
  ASSERT_EQ(ldd.status, 0) << ldd.err;
  EXPECT_EQ(ldd.out.find("SDL"), std::string::npos) << ldd.out;
  const RunResult sdl = runShell("ldd " + quoteArg(fs::path(TROTTAWAY_BINARY).parent_path() / "trottaway-sdl"));
  EXPECT_NE(sdl.out.find("libSDL2"), std::string::npos) << sdl.out;
}

// A copy of trottaway alone in a folder: everything that draws nothing still works, and a run that must draw
// says which program it could not start.
TEST(ProgramSplit, WithoutItsDrawingProgramTheToolsStillRun) {
  TempDir dir;
  const fs::path alone = fs::path(dir.path()) / "trottaway";
  fs::copy_file(TROTTAWAY_BINARY, alone);
  // The resources are found beside the program, as in the build folder; only the drawing program is missing.
  fs::create_directory_symlink(fs::path(TROTTAWAY_SOURCE_DIR) / "resources", fs::path(dir.path()) / "resources");
  const std::string program = quoteArg(alone.string());
  const std::string data = " --data-dir " + quoteArg(dir.path() + "/data");

  const RunResult help = runShell(program + " tool solve-links --help");
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_NE(help.out.find("solve-links"), std::string::npos);

  const RunResult headless = runShell(program + " --headless --frames 2 --ads off" + data);
  EXPECT_EQ(headless.status, 0) << headless.err;

  for (const std::string& args : {" --headless --frames 2 --ads off --screenshot " + quoteArg(dir.path() + "/s.png"),
                                  std::string(" --frames 2 --ads off")}) {
    const RunResult drawn = runShell(program + args + data);
    EXPECT_EQ(drawn.status, 1) << args;
    EXPECT_NE(drawn.err.find("cannot start trottaway-sdl"), std::string::npos) << args << "\n" << drawn.err;
    EXPECT_FALSE(fs::exists(dir.path() + "/s.png"));
  }
}

TEST(ProgramSplit, AScriptThatTakesAScreenshotIsHandedOver) {
  TempDir dir;
  const std::string script = dir.path() + "/in.txt";
  std::ofstream(script) << "at 1 screenshot " << dir.path() << "/shot.png\n";
  const RunResult r = runTrottaway(
      {"--headless", "--ads", "off", "--data-dir", dir.path() + "/data", "--input", script});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.path() + "/shot.png"));
}

}  // namespace
}  // namespace tw::test
