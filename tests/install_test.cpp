// Installing the program: `cmake --install` into a temporary prefix, and the Debian package that cpack makes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli_helpers.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using test::quoteArg;
using test::readText;

const std::string kAppId = TROTTAWAY_APP_ID;

struct Shell {
  int status = -1;
  std::string out;
};

// Runs a shell command line with stdin closed; stdout and stderr together in `out`.
Shell sh(const std::string& command) {
  test::TempDir tmp;
  std::string log = tmp.path() + "/out";
  int raw = std::system(("(" + command + ") >" + quoteArg(log) + " 2>&1 </dev/null").c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText(log)};
}

bool onPath(const std::string& tool) {
  return sh("command -v " + quoteArg(tool)).status == 0;
}

// The value of KEY=value in a desktop entry's text; empty when absent.
std::string desktopValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// Runs an installed program headless from a folder outside the build and source trees, as a player would.
Shell runInstalled(const fs::path& program, const std::string& workDir, const std::vector<std::string>& args) {
  std::string cmd = "cd " + quoteArg(workDir) + " && " + quoteArg(program.string());
  for (auto& a : args) cmd += " " + quoteArg(a);
  return sh(cmd);
}

// Checks a PNG's pixel size.
void expectPngSize(const fs::path& file, int w, int h) {
  SDL_Surface* s = IMG_Load(file.c_str());
  ASSERT_NE(s, nullptr) << file << ": " << IMG_GetError();
  EXPECT_EQ(s->w, w) << file;
  EXPECT_EQ(s->h, h) << file;
  SDL_FreeSurface(s);
}

// What an installed tree under `root` (a prefix such as /usr) must hold, and the program starting from it.
void expectInstalledTree(const fs::path& root, const std::string& workDir) {
  const fs::path share = root / "share";
  for (const fs::path& f : {root / "bin/trottaway", share / "trottaway/levels/Corvale_Levels_Extreme.txt",
                            share / "trottaway/fonts/TrottawaySans.otf", share / "trottaway/fonts/LICENSE-OFL.txt",
                            share / ("applications/" + kAppId + ".desktop"),
                            share / ("metainfo/" + kAppId + ".metainfo.xml"),
                            share / ("icons/hicolor/scalable/apps/" + kAppId + ".svg"), share / "man/man6/trottaway.6.gz"})
    EXPECT_TRUE(fs::is_regular_file(f)) << f << " is not installed";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string dir = std::to_string(size) + "x" + std::to_string(size);
    expectPngSize(share / "icons/hicolor" / dir / "apps" / (kAppId + ".png"), size, size);
  }

  // The desktop entry starts the installed program by name and shows the installed icon; the metainfo
  // names that entry.
  std::string desktop = readText((share / ("applications/" + kAppId + ".desktop")).string());
  EXPECT_EQ(desktopValue(desktop, "Exec"), "trottaway");
  EXPECT_EQ(desktopValue(desktop, "Icon"), kAppId);
  EXPECT_EQ(desktopValue(desktop, "Type"), "Application");
  std::string metainfo = readText((share / ("metainfo/" + kAppId + ".metainfo.xml")).string());
  EXPECT_NE(metainfo.find("<id>" + kAppId + "</id>"), std::string::npos);
  EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>"), std::string::npos);
  EXPECT_NE(metainfo.find("<binary>trottaway</binary>"), std::string::npos);
  if (onPath("desktop-file-validate")) {
    Shell v = sh("desktop-file-validate " + quoteArg((share / ("applications/" + kAppId + ".desktop")).string()));
    EXPECT_EQ(v.status, 0) << v.out;
  }
  if (onPath("appstreamcli")) {
    Shell v = sh("appstreamcli validate --no-net " + quoteArg((share / ("metainfo/" + kAppId + ".metainfo.xml")).string()));
    EXPECT_EQ(v.status, 0) << v.out;
  }

  test::TempDir data;
  fs::path shot = fs::path(workDir) / "s.png";
  Shell run = runInstalled(root / "bin/trottaway", workDir,
                           {"--headless", "--frames", "5", "--screenshot", shot.string(), "--data-dir", data.path()});
  ASSERT_EQ(run.status, 0) << run.out;
  expectPngSize(shot, 540, 1080);
}

TEST(Install, TheInstalledProgramReadsTheResourcesInstalledBesideIt) {
  test::TempDir t;
  fs::path first = fs::path(t.path()) / "first";
  Shell install = sh(quoteArg(TROTTAWAY_CMAKE) + " --install " + quoteArg(TROTTAWAY_BUILD_DIR) + " --prefix " +
                     quoteArg(first.string()));
  ASSERT_EQ(install.status, 0) << install.out;
  // Moved to another prefix, it still finds its resources: they are found from the program's own folder.
  fs::path moved = fs::path(t.path()) / "moved";
  fs::rename(first, moved);
  expectInstalledTree(moved, t.path());

  // It reads the installed copy, not the source tree: with the installed Practice pack emptied, level 1 is missing.
  std::ofstream(moved / "share/trottaway/levels/Corvale_Levels_Practice.txt", std::ios::trunc).flush();
  test::TempDir data;
  std::string log = t.path() + "/log.txt";
  Shell game = runInstalled(moved / "bin/trottaway", t.path(),
                            {"--headless", "--scene", "Game3D", "--frames", "5", "--data-dir", data.path(), "--log", log});
  ASSERT_EQ(game.status, 0) << game.out;
  EXPECT_NE(readText(log).find("Level 1 of pack 1 does not exist"), std::string::npos) << readText(log);
}

// The names in a Depends field: "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.18) | x" gives libc6, libsdl2-2.0-0, x.
std::set<std::string> dependencyNames(const std::string& depends) {
  std::set<std::string> names;
  std::regex name(R"((^|[,|]\s*)([a-z0-9][a-z0-9+.-]*))");
  for (auto it = std::sregex_iterator(depends.begin(), depends.end(), name); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2]);
  return names;
}

TEST(Install, TheDebianPackageNeedsTheSdlRuntimeAndRunsFromAFreshRoot) {
  if (!onPath("dpkg-deb") || !onPath("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is missing";
  test::TempDir t;
  Shell pack = sh(quoteArg(TROTTAWAY_CPACK) + " -G DEB --config " + quoteArg(std::string(TROTTAWAY_BUILD_DIR) + "/CPackConfig.cmake") +
                  " -B " + quoteArg(t.path() + "/pkg"));
  ASSERT_EQ(pack.status, 0) << pack.out;
  std::vector<fs::path> debs;
  for (auto& e : fs::directory_iterator(t.path() + "/pkg"))
    if (e.path().extension() == ".deb") debs.push_back(e.path());
  ASSERT_EQ(debs.size(), 1u) << pack.out;
  const std::string deb = quoteArg(debs[0].string());

  EXPECT_EQ(sh("dpkg-deb -f " + deb + " Package").out, "trottaway\n");
  EXPECT_EQ(sh("dpkg-deb -f " + deb + " Section").out, "games\n");
  std::set<std::string> depends = dependencyNames(sh("dpkg-deb -f " + deb + " Depends").out);
  for (const char* runtime : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0"})
    EXPECT_TRUE(depends.count(runtime)) << runtime << " is not a dependency";
  for (auto& d : depends) EXPECT_FALSE(d.ends_with("-dev")) << "a development package is a dependency: " << d;

  fs::path root = fs::path(t.path()) / "root";
  Shell unpack = sh("dpkg-deb -x " + deb + " " + quoteArg(root.string()));
  ASSERT_EQ(unpack.status, 0) << unpack.out;
  expectInstalledTree(root / "usr", t.path());
}

}  // namespace
}  // namespace tw
