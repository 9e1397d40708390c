// The batch tools behind `trottaway tool NAME`: one CLI11 subcommand each, with the common options and one
// error format, "trottaway tool NAME: message" on stderr.
#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

class Engine;

// The options every tool takes.
struct ToolOptions {
  std::string dataDir;                 // the app's private data folder, where tools append their output
  std::vector<std::string> resources;  // searched first for text resources; the shipped ones come last
  std::optional<std::uint64_t> seed;   // seed of the random source; unset: the tool's own default
  std::string log;                     // copy of the debug log
  bool logAppend = false;              // append to the log file instead of starting a new one
};

// What a tool's action works with: its options and, when it needs one, a headless engine.
class ToolContext {
 public:
  explicit ToolContext(ToolOptions o) : options(std::move(o)) {}
  virtual ~ToolContext() = default;
  const ToolOptions options;
  // The headless engine with the options applied (resources, data folder, seed, log); null when the
  // tool runs without one (rules tests).
  virtual Engine* engine() { return nullptr; }
  // Opens a scene headless, with the long-lived settings object made first; null when it cannot.
  virtual Engine* openScene(const std::string&) { return nullptr; }
  // Steps frames until `done` holds; false when `maxFrames` pass first.
  virtual bool runUntil(const std::function<bool()>&, long) { return false; }
};

using ToolAction = std::function<int(ToolContext&)>;

struct Tool {
  std::string name;
  std::string summary;
  // Adds the tool's own options and arguments to its subcommand; returns the action run after parsing.
  std::function<ToolAction(CLI::App&)> define;
};

using ToolContextFactory = std::function<std::unique_ptr<ToolContext>(const ToolOptions&)>;

// Prints "trottaway tool NAME: message" on stderr and returns `status`.
int toolError(std::string_view tool, std::string_view message, int status = 1);

// Parses `args` (the words after "tool": a tool name, then its options) against the table and runs the tool.
// Exit status: the tool's, 0 after --help, 2 for a bad or unknown option or tool.
int runToolCommand(const std::vector<Tool>& tools, const std::vector<std::string>& args,
                   const ToolContextFactory& makeContext, std::string_view defaultDataDir = "");

}  // namespace tw
