// Running the built trottaway program from tests: exit status and captured output.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs the program with `args` (no shell expansion of the arguments).
inline RunResult runTrottaway(const std::vector<std::string>& args) {
  TempDir tmp;
  std::string cmd = quoteArg(TROTTAWAY_BINARY);
  for (auto& a : args) cmd += " " + quoteArg(a);
  cmd += " >" + quoteArg(tmp.path() + "/out") + " 2>" + quoteArg(tmp.path() + "/err") + " </dev/null";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readText(tmp.path() + "/out");
  r.err = readText(tmp.path() + "/err");
  return r;
}

}  // namespace tw::test
