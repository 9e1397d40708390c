// The README's shell examples: every "$ command" of an indented block runs, as written, from a scratch folder that
// sees the shipped resources, and prints the lines shown under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_helpers.h"

namespace tw {
namespace {

struct ShellStep {
  std::string command;
  std::vector<std::string> shown;  // the lines printed under it
  int line = 0;                    // of the command in the README
};
using ShellExample = std::vector<ShellStep>;

// The blocks indented by four spaces that hold a "$ " line; the lines after a command, up to the next one, are
// what it prints.
std::vector<ShellExample> shellExamples(const std::string& markdown) {
  std::vector<ShellExample> examples;
  ShellExample current;
  int number = 0;
  for (const std::string& line : test::linesOf(markdown)) {
    ++number;
    if (!line.starts_with("    ")) {
      if (!current.empty()) examples.push_back(current);
      current.clear();
      continue;
    }
    const std::string body = line.substr(4);
    if (body.starts_with("$ ")) current.push_back({body.substr(2), {}, number});
    else if (!current.empty()) current.back().shown.push_back(body);
  }
  if (!current.empty()) examples.push_back(current);
  return examples;
}

// True when `printed` is what `shown` shows, line for line; a last shown line "..." stands for any lines after.
bool printedAsShown(const std::vector<std::string>& shown, const std::vector<std::string>& printed) {
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == "..." && i + 1 == shown.size()) return true;
    if (i >= printed.size() || printed[i] != shown[i]) return false;
  }
  return printed.size() == shown.size();
}

TEST(Readme, ShownLinesMatchLineForLineWithATrailingEllipsis) {
  struct Case {
    std::vector<std::string> shown, printed;
    bool same;
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}, true},
      {{"a", "..."}, {"a", "b", "c"}, true},
      {{"a", "..."}, {"a"}, true},
      {{"a"}, {"a", "b"}, false},
      {{"a", "b"}, {"a"}, false},
      {{"a", "...", "c"}, {"a", "b", "c"}, false},  // an ellipsis inside stands for itself
      {{}, {}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(printedAsShown(c.shown, c.printed), c.same) << c.shown.size();
}

TEST(Readme, EveryShellExampleRunsAsShown) {
  const std::vector<ShellExample> examples = shellExamples(test::sourceText("README.md"));
  std::vector<std::string> commands;
  for (const ShellExample& example : examples) {
    // Each example starts in a folder of its own, with `resources` and `trottaway` as in the source tree.
    test::TempDir d;
    std::filesystem::create_directory(d.file("bin"));
    std::filesystem::create_symlink(TROTTAWAY_BINARY, d.file("bin/trottaway"));
    std::filesystem::create_directory_symlink(test::sourcePath("resources"), d.file("resources"));
    for (const ShellStep& step : example) {
      SCOPED_TRACE("README line " + std::to_string(step.line) + ": " + step.command);
      commands.push_back(step.command);
      const std::string run = "cd " + test::quoteArg(d.path()) + " && PATH=" + test::quoteArg(d.file("bin")) +
                              ":\"$PATH\" bash -c " + test::quoteArg(step.command) + " >" +
                              test::quoteArg(d.file("out")) + " 2>" + test::quoteArg(d.file("err")) + " </dev/null";
      const int raw = std::system(run.c_str());
      ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << test::readText(d.file("err"));
      const std::vector<std::string> printed = test::linesOf(test::readText(d.file("out")));
      std::string both;
      for (const std::string& line : printed) both += line + "\n";
      EXPECT_TRUE(printedAsShown(step.shown, printed)) << "printed:\n" << both;
    }
  }
  // The examples that show output are among them.
  for (const char* tool : {"tool convert-6x6", "tool solve-links"}) {
    bool found = false;
    for (const std::string& c : commands) found = found || c.find(tool) != std::string::npos;
    EXPECT_TRUE(found) << tool;
  }
}

}  // namespace
}  // namespace tw
