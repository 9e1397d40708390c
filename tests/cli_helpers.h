// Running the built trottaway program from tests: exit status and captured output.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/grid.h"
#include "harness.h"

namespace tw::test {

struct RunResult {
  int status = -1;
  std::string out, err;
};

inline std::string quoteArg(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A shell command running the program in a window on a virtual display of `screen` ("600x1200"), with `args`
// already quoted. Each test process starts its display search at its own number, so window tests running side by
// side do not race for one display. The virtual display has no direct rendering, so the program draws with SDL's
// software renderer unless `openGl` asks for OpenGL (Mesa's software rasteriser). Mesa's drivers leave
// allocations LeakSanitizer cannot name once unloaded, so leak checks are off for such a child.
inline std::string windowCommand(const std::string& screen, const std::string& args, bool openGl = false) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  const int display = 100 + static_cast<int>(::getpid() % 20000) * 3;
  std::string env = openGl ? "SDL_RENDER_DRIVER=opengl ASAN_OPTIONS=" +
                                 quoteArg(std::string(asan ? asan : "") + ":detect_leaks=0") + " "
                           : "";
  return env + "xvfb-run -a -n " + std::to_string(display) + " -s '-screen 0 " + screen + "x24' " +
         quoteArg(TROTTAWAY_BINARY) + " " + args + " >/dev/null 2>&1";
}

// Runs the program with `args` (no shell expansion of the arguments), in `workDir` when one is given.
inline RunResult runTrottaway(const std::vector<std::string>& args, const std::string& workDir = "") {
  TempDir tmp;
  std::string cmd = (workDir.empty() ? "" : "cd " + quoteArg(workDir) + " && ") + quoteArg(TROTTAWAY_BINARY);
  for (auto& a : args) cmd += " " + quoteArg(a);
  cmd += " >" + quoteArg(tmp.path() + "/out") + " 2>" + quoteArg(tmp.path() + "/err") + " </dev/null";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readText(tmp.path() + "/out");
  r.err = readText(tmp.path() + "/err");
  return r;
}

// Line `level` (from 1) of the shipped text of `pack`.
inline std::string packLine(int pack, int level) {
  return linesOf(sourceText("resources/levels/" + packResourceName(pack) + ".txt")).at(level - 1);
}

// Input-script lines of a drag from the bus through the level's solution, one cell a frame from
// `firstFrame`, in screen pixels of a 540x1080 screen (90 pixels a world unit, origin at the centre).
inline std::string solutionScript(const std::string& level, int firstFrame) {
  int n = boardDimension(level);
  std::string s;
  int f = firstFrame;
  auto cells = solutionCells(level.substr(0, n * n));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Vec3 w = Grid::square(n).cellCenter(cells[i]);
    s += "at " + std::to_string(f++) + " touch " + (i == 0 ? "began " : "moved ") + std::to_string(270 + w.x * 90) +
         " " + std::to_string(540 - w.y * 90) + "\n";
  }
  return s + "at " + std::to_string(f) + " touch ended 0 0\n";
}

// The object named `name` in a scene as `--dump` writes it, or nullptr.
inline const nlohmann::json* dumpedObject(const nlohmann::json& scene, const std::string& name) {
  if (!scene.contains("objects")) return nullptr;
  for (const nlohmann::json& o : scene["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

// What that object's widget shows under `member` ("text", "image"); "" when it has none or there is no object.
inline std::string dumpedShows(const nlohmann::json& scene, const std::string& name, const char* member = "text") {
  const nlohmann::json* o = dumpedObject(scene, name);
  return o && o->contains(member) ? (*o)[member].get<std::string>() : "";
}

// The object is there and active.
inline bool dumpedShown(const nlohmann::json& scene, const std::string& name) {
  const nlohmann::json* o = dumpedObject(scene, name);
  return o && (*o)["activeInHierarchy"].get<bool>();
}

}  // namespace tw::test
