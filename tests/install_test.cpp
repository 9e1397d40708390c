// Installing the program: `cmake --install` into a temporary prefix, and the Debian package that cpack makes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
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

bool onPath(const std::string& tool) { return sh("command -v " + quoteArg(tool)).status == 0; }

// The value of KEY=value in a desktop entry's text; empty when absent.
std::string desktopValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// Runs an installed program from a folder outside the build and source trees, as a player would, under `env`:
// words for env(1) ("-u", "DISPLAY", "LANGUAGE=ja").
Shell runInstalled(const fs::path& program, const std::string& workDir, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}) {
  std::string cmd = "cd " + quoteArg(workDir) + " && env";
  for (const std::string& word : env) cmd.append(" ").append(quoteArg(word));
  cmd.append(" ").append(quoteArg(program.string()));
  for (const std::string& a : args) cmd.append(" ").append(quoteArg(a));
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

// A gzip file as `gzip -9n` writes it: no file name, no time stamp, best compression.
void expectGzip9n(const fs::path& file) {
  std::string head = readText(file.string()).substr(0, 10);
  ASSERT_EQ(head.size(), 10u) << file;
  EXPECT_EQ(head.substr(0, 3), std::string("\x1f\x8b\x08")) << file << " is not gzip";
  EXPECT_EQ(head[3] & 0x08, 0) << file << " keeps a file name";
  EXPECT_EQ(head.substr(4, 4), std::string(4, '\0')) << file << " keeps a time stamp";
  EXPECT_EQ(head[8], 2) << file << " is not compressed at the best level";
}

// The text of a UI object in a --dump file; empty when the object is not there.
std::string dumpedText(const fs::path& dump, const std::string& name) {
  auto scene = nlohmann::json::parse(readText(dump.string()), nullptr, false);
  if (scene.is_discarded()) return "";
  for (auto& object : scene["objects"])
    if (object.value("name", "") == name) return object.value("text", "");
  return "";
}

// Every regular file under `folder` with its contents.
std::map<std::string, std::string> treeContents(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readText(e.path().string());
  return files;
}

// What an installed tree under `root` (a prefix such as /usr) must hold with the program in `root/bindir`,
// and the program starting from it.
void expectInstalledTree(const fs::path& root, const std::string& bindir, const std::string& workDir) {
  const fs::path share = root / "share", program = root / bindir / "trottaway";
  const fs::path drawing = root / "libexec/trottaway/trottaway-sdl", resources = share / "games/trottaway";
  for (const fs::path& f :
       {program, drawing, resources / "levels/Corvale_Levels_Extreme.txt", resources / "fonts/TrottawaySans.otf",
        resources / "fonts/LICENSE-OFL.txt", share / ("applications/" + kAppId + ".desktop"),
        share / ("metainfo/" + kAppId + ".metainfo.xml"), share / ("icons/hicolor/scalable/apps/" + kAppId + ".svg"),
        share / "man/man6/trottaway.6.gz", share / "doc/trottaway/copyright", share / "doc/trottaway/changelog.gz"})
    EXPECT_TRUE(fs::is_regular_file(f)) << f << " is not installed";
  // share/trottaway is the player's data folder for this prefix (XDG_DATA_HOME=root/share); nothing goes there.
  EXPECT_FALSE(fs::exists(share / "trottaway")) << "the install writes into the data folder's place";
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
    std::string dir = std::to_string(size) + "x" + std::to_string(size);
    expectPngSize(share / "icons/hicolor" / dir / "apps" / (kAppId + ".png"), size, size);
  }
  expectGzip9n(share / "man/man6/trottaway.6.gz");
  expectGzip9n(share / "doc/trottaway/changelog.gz");

  // The desktop entry starts the installed program by name and shows the installed icon; the metainfo
  // names that entry, the licence, the developer, screenshots that are our own pictures, and the advertising.
  std::string desktop = readText((share / ("applications/" + kAppId + ".desktop")).string());
  EXPECT_EQ(desktopValue(desktop, "Exec"), "trottaway");
  EXPECT_EQ(desktopValue(desktop, "Icon"), kAppId);
  EXPECT_EQ(desktopValue(desktop, "Type"), "Application");
  std::string metainfo = readText((share / ("metainfo/" + kAppId + ".metainfo.xml")).string());
  for (const std::string& part :
       {"<id>" + kAppId + "</id>", "<launchable type=\"desktop-id\">" + kAppId + ".desktop</launchable>",
        std::string("<binary>trottaway</binary>"), std::string("<project_license>MIT"), std::string("<developer_name>"),
        std::string("id=\"money-advertising\">moderate<")})
    EXPECT_NE(metainfo.find(part), std::string::npos) << part;
  std::regex image(R"(<image>[^<]*/docs/([^/<]+\.png)</image>)");
  int shots = 0;
  for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), image); it != std::sregex_iterator();
       ++it, ++shots)
    EXPECT_TRUE(fs::is_regular_file(fs::path(TROTTAWAY_SOURCE_DIR) / "docs" / (*it)[1].str())) << (*it)[1];
  EXPECT_GT(shots, 0) << "no screenshots";
  // The version of project() is in the manual page and leads the metainfo's releases; the metainfo has a homepage.
  const std::string version = TROTTAWAY_PROJECT_VERSION;
  std::string man = sh("gzip -dc " + quoteArg((share / "man/man6/trottaway.6.gz").string())).out;
  EXPECT_NE(man.find("\"trottaway " + version + "\""), std::string::npos) << man.substr(0, 200);
  EXPECT_NE(man.find(".B \\-\\-version\n"), std::string::npos) << "the manual page does not name --version";
  std::smatch release;
  ASSERT_TRUE(
      std::regex_search(metainfo, release, std::regex(R"re(<release version="([^"]+)" date="\d{4}-\d\d-\d\d"/>)re")));
  EXPECT_EQ(release[1], version);
  EXPECT_NE(metainfo.find("<url type=\"homepage\">https://"), std::string::npos) << "no homepage";
  if (onPath("desktop-file-validate")) {
    Shell v = sh("desktop-file-validate " + quoteArg((share / ("applications/" + kAppId + ".desktop")).string()));
    EXPECT_EQ(v.status, 0) << v.out;
  }
  if (onPath("appstreamcli")) {
    Shell v = sh("appstreamcli validate --no-net " +
                 quoteArg((share / ("metainfo/" + kAppId + ".metainfo.xml")).string()));
    EXPECT_EQ(v.status, 0) << v.out;
  }

  // The programs hold no folder of the machine that built them (what `strings` would show). Release builds
  // only: the sanitizer and debug builds keep their source paths for their reports and debuggers.
  const bool released = TROTTAWAY_RELEASE_BUILD;
  for (const fs::path& p : {program, drawing}) {
    std::string bytes = released ? readText(p.string()) : "";
    for (const std::string folder : {TROTTAWAY_SOURCE_DIR, TROTTAWAY_BUILD_DIR})
      EXPECT_EQ(bytes.find(folder), std::string::npos) << p << " holds " << folder;
  }

  test::TempDir data;
  fs::path shot = fs::path(workDir) / "s.png";
  Shell run = runInstalled(program, workDir,
                           {"--headless", "--frames", "5", "--screenshot", shot.string(), "--data-dir", data.path()});
  ASSERT_EQ(run.status, 0) << run.out;
  expectPngSize(shot, 540, 1080);

  // The desktop's language list comes first, as GNU programs read it.
  fs::path dump = fs::path(workDir) / "dump.json";
  Shell ja = runInstalled(program, workDir,
                          {"--headless", "--frames", "3", "--dump", dump.string(), "--data-dir", data.path()},
                          {"-u", "LC_ALL", "-u", "LC_MESSAGES", "LANGUAGE=ja", "LANG=en_US.UTF-8"});
  ASSERT_EQ(ja.status, 0) << ja.out;
  EXPECT_EQ(dumpedText(dump, "startText"), "開始");
  EXPECT_EQ(dumpedText(dump, "Language"), "日本語");

  // With no display, a window run says so in one line of its own, naming --headless and the variables that name
  // a display, and stops rather than running unseen (timeout only bounds a hang). What the display libraries
  // print on their own (Wayland's complaint about XDG_RUNTIME_DIR) stays out.
  Shell window = runInstalled("timeout", workDir, {"20", program.string(), "--data-dir", data.path()},
                              {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "-u",
                               "XDG_RUNTIME_DIR"});
  EXPECT_EQ(window.status, 1) << window.out;
  EXPECT_EQ(window.out,
            "trottaway: cannot open a window: no display could be opened, and neither DISPLAY nor "
            "WAYLAND_DISPLAY is set (use --headless to run without a window)\n");
}

// The last line of a tool's output that starts with `prefix`.
std::string lineStarting(const std::string& text, const std::string& prefix) {
  std::string found;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found = line;
  return found;
}

TEST(Install, ThePlainInstallReadsItsOwnResourcesAndKeepsThePlayersDataApart) {
  test::TempDir t;
  fs::path first = fs::path(t.path()) / "first";
  Shell install = sh(quoteArg(TROTTAWAY_CMAKE) + " --install " + quoteArg(TROTTAWAY_BUILD_DIR) + " --prefix " +
                     quoteArg(first.string()));
  ASSERT_EQ(install.status, 0) << install.out;
  // Moved to another prefix, it still finds its resources: they are found from the program's own folder.
  fs::path p = fs::path(t.path()) / "moved";
  fs::rename(first, p);
  expectInstalledTree(p, "bin", t.path());
  const fs::path program = p / "bin/trottaway", resources = p / "share/games/trottaway";

  // The prefix stands in for ~/.local: the default data folder is p/share/trottaway, beside the resources.
  const std::vector<std::string> home = {"-u",
                                         "XDG_DATA_HOME",
                                         "-u",
                                         "XDG_CACHE_HOME",
                                         "HOME=" + t.path() + "/home",
                                         "XDG_DATA_HOME=" + (p / "share").string(),
                                         "XDG_CACHE_HOME=" + t.path() + "/cache"};
  const auto shipped = treeContents(resources);
  std::ofstream(t.path() + "/drag.txt") << test::solutionScript(test::packLine(1, 1), 5);
  Shell game = runInstalled(program, t.path(),
                            {"--headless", "--scene", "Game3D", "--input", t.path() + "/drag.txt", "--frames", "400"},
                            home);
  ASSERT_EQ(game.status, 0) << game.out;
  EXPECT_TRUE(fs::is_regular_file(p / "share/trottaway/TrottawayData.data")) << game.out;
  Shell shown = runInstalled(program, t.path(), {"save", "show"}, home);
  ASSERT_EQ(shown.status, 0) << shown.out;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["LevelDataPractice"][0], 1) << shown.out;

  // What one tool writes in the data folder never changes what another reads from the shipped resources.
  const std::vector<std::string> convert = {"tool", "convert-6x6", "--raw", "0", "--seed", "7"};
  std::string before = lineStarting(runInstalled(program, t.path(), convert, home).out, "appended");
  ASSERT_NE(before, "");
  Shell raw = runInstalled(program, t.path(), {"tool", "generate-raw", "--seed", "3"}, home);
  ASSERT_EQ(raw.status, 0) << raw.out;
  ASSERT_TRUE(fs::is_regular_file(p / "share/trottaway/RawLevels_6x6_S0.txt")) << raw.out;
  EXPECT_EQ(lineStarting(runInstalled(program, t.path(), convert, home).out, "appended"), before);
  EXPECT_TRUE(treeContents(resources) == shipped) << "a run wrote into the installed resources";

  // An explicit data folder inside the resources is refused.
  Shell inside = runInstalled(program, t.path(), {"--headless", "--data-dir", (resources / "levels").string()});
  EXPECT_EQ(inside.status, 2) << inside.out;
  EXPECT_NE(inside.out.find("--data-dir"), std::string::npos) << inside.out;

  // It reads the installed copy, not the source tree: with the installed Practice pack emptied, level 1 is missing.
  std::ofstream(resources / "levels/Corvale_Levels_Practice.txt", std::ios::trunc).flush();
  test::TempDir data;
  std::string log = t.path() + "/log.txt";
  Shell missing = runInstalled(
      program, t.path(), {"--headless", "--scene", "Game3D", "--frames", "5", "--data-dir", data.path(), "--log", log});
  ASSERT_EQ(missing.status, 0) << missing.out;
  EXPECT_NE(readText(log).find("Level 1 of pack 1 does not exist"), std::string::npos) << readText(log);

  // Without the designers' resources (an install without trottaway-tools-data), a tool that reads them names the
  // package; a tool failing for another reason does not.
  fs::remove_all(resources / "link");
  const std::string hint = "come in the package trottaway-tools-data";
  Shell check = runInstalled(program, t.path(), {"tool", "check-links", "--data-dir", data.path()});
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_NE(check.out.find("trottaway tool check-links: resource LinkLevels7x7 not found"), std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find(
                "trottaway tool check-links: the level tools' road and link resources are not installed: they " + hint),
            std::string::npos)
      << check.out;
  std::string sceneLog = t.path() + "/scene-log.txt";
  Shell scene = runInstalled(program, t.path(),
                             {"--headless", "--scene", "CreateLevels", "--data-dir", data.path(), "--log", sceneLog});
  EXPECT_EQ(scene.status, 0) << scene.out;
  EXPECT_NE(readText(sceneLog).find(
                "The scene CreateLevels: the level tools' road and link resources are not installed: they " + hint),
            std::string::npos)
      << readText(sceneLog);
  Shell solve = runInstalled(program, t.path(), {"tool", "solve-links", t.path() + "/none.txt"});
  EXPECT_EQ(solve.status, 1) << solve.out;
  EXPECT_EQ(solve.out.find(hint), std::string::npos) << solve.out;
}

// The files made from NEWS.md when the build is configured, from a small NEWS.md of two releases: the Debian
// changelog as dpkg reads it (the weekday and time from the day), items wrapped with their semicolons, the
// metainfo's releases newest first, and the manual page's version; a newest release that is not project()'s stops.
TEST(ReleaseNotes, TheChangelogMetainfoAndManualPageAreMadeFromTheNewestRelease) {
  test::TempDir t;
  test::writeText(t.file("NEWS.md"),
                  "# Notes\n\nAbout them.\n\n## Next\n\n- Not released yet.\n\n"
                  "## 1.10.0 (2028-02-29)\n\n- Leap day; a semicolon, and a long item that has to be wrapped "
                  "because it runs on past the width of a changelog line\n  and on a second line.\n- Two.\n\n"
                  "## 1.9.0 (1999-12-31)\n\n- First.\n");
  test::writeText(t.file("meta.in"), "<releases>\n@TROTTAWAY_RELEASES_XML@\n</releases>\n");
  test::writeText(t.file("man.in"), ".TH X 6 \"@TROTTAWAY_RELEASE_YEAR@\" \"x @TROTTAWAY_VERSION@\"\n");
  auto configure = [&t](const std::string& version) {
    test::writeText(t.file("make.cmake"), "include(\"" + std::string(TROTTAWAY_SOURCE_DIR) +
                                              "/packaging/release_notes.cmake\")\n"
                                              "tw_write_release_files(" +
                                              version +
                                              " NEWS.md changelog meta.in meta man.in man \"A B <a@b.org>\")\n"
                                              "message(STATUS \"epoch ${TROTTAWAY_RELEASE_EPOCH}\")\n");
    return sh("cd " + quoteArg(t.path()) + " && " + quoteArg(TROTTAWAY_CMAKE) + " -P make.cmake");
  };
  Shell made = configure("1.10.0");
  ASSERT_EQ(made.status, 0) << made.out;
  EXPECT_EQ(readText(t.file("changelog")),
            "trottaway (1.10.0) unstable; urgency=medium\n\n"
            "  * Leap day; a semicolon, and a long item that has to be wrapped because it\n"
            "    runs on past the width of a changelog line and on a second line.\n"
            "  * Two.\n\n"
            " -- A B <a@b.org>  Tue, 29 Feb 2028 12:00:00 +0000\n\n"
            "trottaway (1.9.0) unstable; urgency=medium\n\n"
            "  * First.\n\n"
            " -- A B <a@b.org>  Fri, 31 Dec 1999 12:00:00 +0000\n");
  EXPECT_NE(made.out.find("epoch 1835438400"), std::string::npos) << made.out;  // 2028-02-29 12:00 UTC
  if (onPath("dpkg-parsechangelog")) {
    const std::string parse = "dpkg-parsechangelog -l " + quoteArg(t.file("changelog"));
    EXPECT_EQ(sh(parse + " -SVersion").out, "1.10.0\n");
    EXPECT_EQ(sh(parse + " -STimestamp").out, "1835438400\n");
    EXPECT_EQ(sh(parse + " --offset 1 --count 1 -STimestamp").out, "946641600\n");  // 1999-12-31 12:00 UTC
  }
  EXPECT_EQ(readText(t.file("meta")),
            "<releases>\n    <release version=\"1.10.0\" date=\"2028-02-29\"/>\n"
            "    <release version=\"1.9.0\" date=\"1999-12-31\"/>\n</releases>\n");
  EXPECT_EQ(readText(t.file("man")), ".TH X 6 \"2028\" \"x 1.10.0\"\n");

  Shell behind = configure("1.11.0");
  EXPECT_NE(behind.status, 0);
  EXPECT_NE(behind.out.find("the newest release is 1.10.0, but project() says 1.11.0"), std::string::npos)
      << behind.out;
}

// The names in a Depends field: "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.18) | x" gives libc6, libsdl2-2.0-0, x.
std::set<std::string> dependencyNames(const std::string& depends) {
  std::set<std::string> names;
  std::regex name(R"((^|[,|]\s*)([a-z0-9][a-z0-9+.-]*))");
  for (auto it = std::sregex_iterator(depends.begin(), depends.end(), name); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2]);
  return names;
}

// The checks of the installed lintian whose names start with one of `families` ("binaries" takes
// "binaries/spelling" too), named as lintian names them after its check modules (Binaries/Spelling.pm,
// DebFormat.pm: "deb-format"); empty when the modules are not where Debian puts them.
std::vector<std::string> lintianChecks(const std::set<std::string>& families) {
  const fs::path base = "/usr/share/lintian/lib/Lintian/Check";
  std::vector<std::string> checks;
  std::error_code error;
  for (fs::recursive_directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() != ".pm") continue;
    std::string name;
    for (char c : fs::relative(it->path(), base).replace_extension().string()) {
      if (std::isupper(static_cast<unsigned char>(c)) && !name.empty() && name.back() != '/') name += '-';
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (families.count(name.substr(0, name.find('/')))) checks.push_back(name);
  }
  return checks;
}

// The lines of lintian's report on a package that are errors or warnings; runs in the background. `part`
// narrows the run: "-C LIST" only those checks, "-X LIST" all but those.
std::future<std::string> lintianErrorsAndWarnings(const std::string& deb, const std::string& part = "") {
  return std::async(std::launch::async, [deb, part] {
    Shell lint = sh("lintian --pedantic " + part + " " + quoteArg(deb));
    std::string bad;
    std::istringstream in(lint.out);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("E: ") || line.starts_with("W: ")) bad += line + "\n";
    return lint.status == 0 || !bad.empty() ? bad : "lintian failed: " + lint.out;
  });
}

// The paths a package holds, without the leading "./".
std::set<std::string> packageFiles(const std::string& deb) {
  std::set<std::string> files;
  std::istringstream in(sh("dpkg-deb --fsys-tarfile " + quoteArg(deb) + " | tar -t").out);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 2 && line.back() != '/') files.insert(line.substr(2));
  return files;
}

// The packages the Packages tests read, made once for all of them: cpack on the build folder under umask 022
// and under 002 (side by side), into packages-test/022 and packages-test/002 of the build folder.
const std::string kPacked = std::string(TROTTAWAY_BUILD_DIR) + "/packages-test";

// cpack run on the build folder with the umask `mask`, writing the packages in `out`.
std::future<Shell> packUnderUmask(const std::string& mask, const std::string& out) {
  return std::async(std::launch::async, [mask, out] {
    return sh("umask " + mask + " && " + quoteArg(TROTTAWAY_CPACK) + " -G DEB --config " +
              quoteArg(std::string(TROTTAWAY_BUILD_DIR) + "/CPackConfig.cmake") + " -B " + quoteArg(out));
  });
}

bool packagingToolsFound() { return onPath("dpkg-deb") && onPath("dpkg-shlibdeps"); }

// Both packings, afresh; "" when they made their packages, else what cpack said.
std::string packBoth() {
  fs::remove_all(kPacked);
  std::future<Shell> plain = packUnderUmask("022", kPacked + "/022"), group = packUnderUmask("002", kPacked + "/002");
  std::string failed;
  for (Shell pack : {plain.get(), group.get()})
    if (pack.status != 0) failed += pack.out;
  return failed;
}

// The fixture that CTest runs before the Packages tests. Run alone from the test program, the Packages tests
// pack in their SetUp when the folder holds no packages and otherwise read what the last packing left, so a
// run after a rebuild takes this test first: --gtest_filter='Packages*' (it is declared before them).
TEST(PackagesSetup, PacksUnderUmask022And002) {
  if (!packagingToolsFound()) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is missing";
  EXPECT_EQ(packBoth(), "");
}

// The two packages that cpack made under umask 022; `t` a temporary folder of each test's own.
class Packages : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!packagingToolsFound()) GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps is missing";
    if (!fs::is_directory(kPacked + "/002")) {
      ASSERT_EQ(packBoth(), "");
    }
    std::map<std::string, std::string> debs;  // package name -> file
    for (auto& e : fs::directory_iterator(kPacked + "/022"))
      if (e.path().extension() == ".deb")
        debs[sh("dpkg-deb -f " + quoteArg(e.path().string()) + " Package").out] = e.path().string();
    ASSERT_EQ(debs.size(), 2u) << kPacked;
    game = debs["trottaway\n"];
    tools = debs["trottaway-tools-data\n"];
    ASSERT_NE(game, "") << kPacked;
    ASSERT_NE(tools, "") << kPacked;
  }
  test::TempDir t;
  std::string game, tools;  // trottaway and trottaway-tools-data
};

// The packer's umask shows nowhere: not in the files packed, nor in the modes of the package's own members.
TEST_F(Packages, TheSameBytesUnderAnyUmask) {
  for (const std::string& deb : {game, tools}) {
    fs::path other = fs::path(kPacked) / "002" / fs::path(deb).filename();
    EXPECT_EQ(readText(other.string()), readText(deb)) << other << " differs from the package made under umask 022";
    EXPECT_EQ(sh("ar tv " + quoteArg(deb) + " | cut -c1-9 | sort -u").out, "rw-r--r--\n") << deb;
  }
}

// lintian takes seconds of its own, so it has a test of its own, run beside the others. The game package's
// checks are split between three lintian runs side by side, two with -C of two lists and one with -X of both,
// which together run every check lintian would (one plain run where the check modules are not found); the
// data package, with no programs to check, takes about as long as one of them in one run.
TEST_F(Packages, LintianPedanticFindsNoErrorOrWarning) {
  if (!onPath("lintian")) GTEST_SKIP() << "lintian is missing";
  auto joined = [](const std::vector<std::string>& checks) {
    std::string list;
    for (const std::string& check : checks) list += (list.empty() ? "" : ",") + check;
    return list;
  };
  const std::string first = joined(lintianChecks({"binaries", "files"}));
  const std::string second = joined(lintianChecks({"debian", "desktop", "documentation", "fields"}));
  const std::vector<std::string> parts = first.empty() || second.empty()
                                             ? std::vector<std::string>{""}
                                             : std::vector<std::string>{"-C " + first, "-C " + second,
                                                                        "-X " + first + "," + second};
  std::vector<std::pair<std::string, std::future<std::string>>> lints;
  for (const std::string& part : parts) lints.emplace_back(game, lintianErrorsAndWarnings(game, part));
  lints.emplace_back(tools, lintianErrorsAndWarnings(tools));
  for (auto& [deb, lint] : lints) EXPECT_EQ(lint.get(), "") << "lintian --pedantic " << deb;
}

TEST_F(Packages, TheGameNeedsTheSdlRuntimeTheToolsDataIsApartAndBothRunFromAFreshRoot) {
  auto field = [](const std::string& deb, const std::string& name) {
    return sh("dpkg-deb -f " + quoteArg(deb) + " " + name).out;
  };
  for (const std::string& deb : {game, tools}) EXPECT_EQ(field(deb, "Section"), "games\n") << deb;
  EXPECT_EQ(field(tools, "Architecture"), "all\n");
  EXPECT_EQ(field(game, "Suggests"), "trottaway-tools-data\n");
  EXPECT_TRUE(std::regex_match(field(game, "Maintainer"), std::regex("[^<>]+ <[^<>@ ]+@[^<>@ ]+>\n")))
      << field(game, "Maintainer");
  std::set<std::string> depends = dependencyNames(field(game, "Depends"));
  for (const char* runtime : {"libsdl2-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libsdl2-mixer-2.0-0"})
    EXPECT_TRUE(depends.count(runtime)) << runtime << " is not a dependency";
  for (auto& d : depends) EXPECT_FALSE(d.ends_with("-dev")) << "a development package is a dependency: " << d;

  // The designer's road and link resources are in the data package only, and it holds nothing else to run.
  const std::string designer = "usr/share/games/trottaway/";
  for (const std::string& f : packageFiles(game))
    EXPECT_FALSE(f.starts_with(designer + "road/") || f.starts_with(designer + "link/")) << "trottaway holds " << f;
  std::set<std::string> toolFiles = packageFiles(tools);
  EXPECT_TRUE(toolFiles.count(designer + "road/RawLevels_6x6_S0.txt") &&
              toolFiles.count(designer + "link/LinkLevels.txt"));
  for (const std::string& f : toolFiles)
    EXPECT_TRUE(f.starts_with(designer + "road/") || f.starts_with(designer + "link/") ||
                f.starts_with("usr/share/doc/trottaway-tools-data/") || f.starts_with("usr/share/lintian/overrides/"))
        << "trottaway-tools-data holds " << f;

  fs::path root = fs::path(t.path()) / "root";
  for (const std::string& deb : {game, tools}) {
    Shell unpack = sh("dpkg-deb -x " + quoteArg(deb) + " " + quoteArg(root.string()));
    ASSERT_EQ(unpack.status, 0) << unpack.out;
  }
  expectInstalledTree(root / "usr", "games", t.path());
  // Debian's machine-readable copyright file in each package: our MIT (Expat) licence and the font's OFL.
  for (const char* package : {"trottaway", "trottaway-tools-data"}) {
    std::string copyright = readText((root / "usr/share/doc" / package / "copyright").string());
    EXPECT_TRUE(copyright.starts_with("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        << package;
    for (const char* part : {"Copyright: 2026 the Trottaway authors\nLicense: Expat\n", "\nLicense: OFL-1.1\n",
                             "Reserved Font Name 'Source'", "\nFiles: resources/fonts/*\n"})
      EXPECT_NE(copyright.find(part), std::string::npos) << package << ": " << part;
    expectGzip9n(root / "usr/share/doc" / package / "changelog.gz");
  }
  // The tools find the designer data installed beside the game's resources.
  test::TempDir data;
  Shell convert = runInstalled(root / "usr/games/trottaway", t.path(),
                               {"tool", "convert-6x6", "--raw", "0", "--seed", "7", "--data-dir", data.path()});
  EXPECT_EQ(convert.status, 0) << convert.out;
  EXPECT_NE(lineStarting(convert.out, "appended"), "") << convert.out;
}

}  // namespace
}  // namespace tw
