// The include graph of src/: every include follows an arrow that its folder's library may use, SDL and CLI11
// stay in their folders, and no folder or file includes its way back to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The folders each source folder may include, besides its own (the links of its CMake targets, transitively),
// and the same for each source file a target compiles.
struct Arrows {
  std::map<std::string, std::set<std::string>> folders;
  std::map<std::string, std::set<std::string>> sources;
  // Text that names the files another configuration builds (the browser build's CMake file): a file no target
  // here compiles must be named there, and its includes are left to that configuration.
  std::string otherBuild;
};

// The table CMake writes at configure time from the targets' links.
Arrows generatedArrows() {
  Arrows arrows;
  std::ifstream in(TW_HOUSE_ARROWS);
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' '), colon = line.find(':');
    if (space == std::string::npos || colon == std::string::npos) continue;
    const std::string kind = line.substr(0, space), name = line.substr(space + 1, colon - space - 1);
    std::set<std::string>& into = kind == "arrows" ? arrows.folders[name] : arrows.sources[name];
    std::istringstream words(line.substr(colon + 1));
    for (std::string w; words >> w;) into.insert(w);
  }
  arrows.otherBuild = readText(std::string(TROTTAWAY_SOURCE_DIR) + "/web/web.cmake");
  return arrows;
}

// Angle-bracket includes that only some folders may use: SDL behind the backends, CLI11 in the app.
bool angleIncludeAllowed(const std::string& folder, const std::string& header) {
  // rfind with position 0 tests for a prefix. "SDL" thus covers both <SDL.h> and <SDL2/SDL.h>, and
  // a header that matches none of the prefixes, such as <vector>, is allowed everywhere.
  if (header.rfind("SDL", 0) == 0) return folder == "platform/sdl" || folder == "platform/web";
  if (header.rfind("CLI/", 0) == 0) return folder == "app";
  if (header.rfind("emscripten", 0) == 0) return folder == "platform/web";
  return true;
}

struct Include {
  std::string file;  // relative to src/
  // Counted from 1, as an editor shows it.
  int line;
  std::string target;  // as written
  // True for the "..." form, false for <...>; houseViolations applies different rules to the two.
  bool quoted;
};

std::vector<Include> readIncludes(const fs::path& src) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include))
        found.push_back({fs::relative(entry.path(), src).generic_string(), n, m[2].str(), m[1].str() == "\""});
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Include& a, const Include& b) { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
  return found;
}

// Works on the text alone. A file directly under src/ gets the empty folder, which has no entry in
// the arrow table and is reported as unknown.
std::string folderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

// A cycle in `graph` as "a -> b -> a", or empty when there is none.
std::string findCycle(const std::map<std::string, std::set<std::string>>& graph) {
  // A node not yet seen reads as 0, since operator[] creates the entry.
  std::map<std::string, int> state;  // 1 on the current walk, 2 done
  std::vector<std::string> walk;
  std::string cycle;
  // Depth-first walk that returns true as soon as a cycle is written to `cycle`; callers then stop
  // at once. It is a std::function so that the lambda can call itself.
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    walk.push_back(node);
    // A node that is only a target, such as a header without includes, has no entry in the graph
    // and ends the walk there.
    if (auto it = graph.find(node); it != graph.end()) {
      for (const std::string& next : it->second) {
        // Meeting a node of the current walk closes a cycle. The text starts at that node, not at
        // the start of the walk: with a, b, c walked and c leading to b, it reads "b -> c -> b".
        if (state[next] == 1) {
          auto from = std::find(walk.begin(), walk.end(), next);
          for (auto i = from; i != walk.end(); ++i) cycle += *i + " -> ";
          cycle += next;
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    }
    // Leaving the walk and marking the node done lets two paths meet at one node without being
    // called a cycle, and spares a second visit.
    walk.pop_back();
    state[node] = 2;
    return false;
  };
  // Parts of the graph may be unconnected, so each unvisited node gets its own start. Map order
  // makes the first cycle found, the only one returned, the same on each run.
  for (const auto& [node, edges] : graph)
    if (state[node] == 0 && visit(node)) return cycle;
  return "";
}

// Every way the includes under `src` break the house rules, one line each, naming the file and line.
std::vector<std::string> houseViolations(const fs::path& src, const Arrows& table) {
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> folders, files;
  const auto builtElsewhere = [&](const std::string& path) {
    return table.otherBuild.find("src/" + path) != std::string::npos;
  };
  for (const Include& inc : readIncludes(src)) {
    const std::string from = folderOf(inc.file);
    const std::string where = inc.file + ":" + std::to_string(inc.line) + ": ";
    const bool source = fs::path(inc.file).extension() == ".cpp";
    // What the file may include: its targets' links, else its folder's; nothing is checked but angle
    // includes and cycles for a file only the other configuration builds.
    const std::set<std::string>* allowed = nullptr;
    if (auto it = table.sources.find(inc.file); it != table.sources.end()) {
      allowed = &it->second;
    } else if (source && !table.sources.empty()) {
      if (!builtElsewhere(inc.file)) problems.push_back(where + "no target of the build compiles " + inc.file);
    } else if (auto f = table.folders.find(from); f != table.folders.end()) {
      allowed = &f->second;
    } else if (!builtElsewhere(from + "/")) {
      problems.push_back(where + "folder " + from + " is not a library of the house");
      continue;
    }
    if (!inc.quoted) {
      if (!angleIncludeAllowed(from, inc.target))
        problems.push_back(where + from + " may not include <" + inc.target + ">");
      continue;
    }
    if (!fs::exists(src / inc.target)) {
      problems.push_back(where + "includes \"" + inc.target + "\", which is not a file under src/");
      continue;
    }
    const std::string to = folderOf(inc.target);
    files[inc.file].insert(inc.target);
    if (to == from) continue;
    folders[from].insert(to);
    if (allowed && !allowed->count(to))
      problems.push_back(where + from + " may not include " + to + " (\"" + inc.target + "\")");
  }
  if (std::string cycle = findCycle(folders); !cycle.empty()) problems.push_back("folder cycle: " + cycle);
  if (std::string cycle = findCycle(files); !cycle.empty()) problems.push_back("file cycle: " + cycle);
  return problems;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(House, TheSourceTreeKeepsToItsArrows) {
  const Arrows arrows = generatedArrows();
  ASSERT_FALSE(arrows.sources.empty()) << "no arrows in " << TW_HOUSE_ARROWS;
  const std::vector<std::string> problems = houseViolations(fs::path(TROTTAWAY_SOURCE_DIR) / "src", arrows);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(House, TheLinksHaveNoCycle) {
  std::map<std::string, std::set<std::string>> folders = generatedArrows().folders;
  for (auto& [folder, to] : folders) to.erase(folder);
  EXPECT_EQ(findCycle(folders), "");
}

// The arrows of the small trees below, as a house of this shape would link its folders.
Arrows fixtureArrows() {
  const std::set<std::string> engine = {"platform", "rules"};
  return {{{"rules", {}},
           {"platform", {"rules"}},
           {"platform/sdl", engine},
           {"game", {"platform", "rules", "ui"}},
           {"menus", {"platform", "rules", "ui"}},
           {"app", {"platform", "rules", "game", "menus"}}},
          {},
          ""};
}

// A small tree in a temporary folder, each file given as path and text.
class HouseFixture : public ::testing::Test {
 protected:
  void write(const std::string& path, const std::string& text) {
    // The parent folders must exist before the file can be written, and this also brings back
    // root_ after a test has removed it.
    fs::create_directories((root_ / path).parent_path());
    writeText((root_ / path).string(), text);
  }
  // Must stay above root_: members are initialised in order of declaration, and root_ reads the
  // path from temp_.
  TempDir temp_;
  fs::path root_ = temp_.path();
};

struct BadTree {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  const char* expected;  // part of the one problem the tree must report
};

TEST_F(HouseFixture, EachForbiddenIncludeIsNamed) {
  const std::vector<BadTree> trees = {
      {"rules include the engine",
       {{"rules/a.h", "#include \"platform/engine.h\"\n"}, {"platform/engine.h", ""}},
       "rules/a.h:1: rules may not include platform"},
      {"the engine includes a screen",
       {{"platform/engine.h", "\n#include \"game/game_control.h\"\n"}, {"game/game_control.h", ""}},
       "platform/engine.h:2: platform may not include game"},
      {"a backend includes a screen",
       {{"platform/sdl/draw.cpp", "#include \"menus/start_control.h\"\n"}, {"menus/start_control.h", ""}},
       "platform/sdl/draw.cpp:1: platform/sdl may not include menus"},
      {"rules use SDL", {{"rules/b.cpp", "#include <SDL.h>\n"}}, "rules/b.cpp:1: rules may not include <SDL.h>"},
      {"a screen uses CLI11", {{"game/c.cpp", "#include <CLI/CLI.hpp>\n"}}, "game may not include <CLI/CLI.hpp>"},
      {"a file includes itself round",
       {{"rules/x.h", "#include \"rules/y.h\"\n"}, {"rules/y.h", "#include \"rules/x.h\"\n"}},
       "file cycle: rules/x.h -> rules/y.h -> rules/x.h"},
      {"an unknown folder", {{"extra/d.cpp", "#include \"rules/x.h\"\n"}}, "extra is not a library"},
  };
  for (const BadTree& tree : trees) {
    fs::remove_all(root_);
    for (const auto& [path, text] : tree.files) write(path, text);
    const std::vector<std::string> problems = houseViolations(root_, fixtureArrows());
    ASSERT_EQ(problems.size(), 1u) << tree.name << "\n" << joined(problems);
    EXPECT_NE(problems[0].find(tree.expected), std::string::npos) << tree.name << "\n" << problems[0];
  }
}

TEST_F(HouseFixture, ATreeThatKeepsToTheArrowsIsClean) {
  write("rules/grid.h", "#include <vector>\n");
  write("platform/engine.h", "#include \"rules/grid.h\"\n");
  write("game/game_control.cpp", "#include \"platform/engine.h\"\n#include \"rules/grid.h\"\n");
  write("app/app.cpp", "#include <CLI/CLI.hpp>\n#include \"game/game_control.cpp\"\n");
  EXPECT_EQ(joined(houseViolations(root_, fixtureArrows())), "");
}

}  // namespace
}  // namespace tw::test
