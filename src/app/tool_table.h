// The batch tools behind `trottaway tool NAME`: one CLI11 subcommand each, with the common options and one
// error format, "trottaway tool NAME: message" on stderr.
#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <limits>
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
  bool dryRun = false;                 // say what would be written, and write nothing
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
  // Why the --log file stopped taking lines; "" while it takes them (or there is none). The tool table
  // reports it once the tool has ended, and the tool then exits 1.
  virtual std::string logError() const { return ""; }
};

using ToolAction = std::function<int(ToolContext&)>;

struct Tool {
  std::string name;
  std::string summary;
  // Adds the tool's own options and arguments to its subcommand; returns the action run after parsing.
  std::function<ToolAction(CLI::App&)> define;
  // Reads the designers' road or link resources, which an installed game has only with trottaway-tools-data.
  bool readsDesignerData = false;
};

// The line a failed tool that reads the designers' resources adds when the shipped resources under `shipped`
// lack them (an installed game without trottaway-tools-data); none otherwise.
std::optional<std::string> designerDataHint(const std::string& shipped);
// True for the designer scenes that read those resources (the road converters and scan, the link player and
// passes).
bool sceneReadsDesignerData(std::string_view scene);

// Makes the context a tool runs in; null with `error` set when it cannot (a log file that cannot be opened).
using ToolContextFactory = std::function<std::unique_ptr<ToolContext>(const ToolOptions&, std::string& error)>;

// Prints "trottaway tool NAME: message" on stderr and returns `status`.
int toolError(std::string_view tool, std::string_view message, int status = 1);

// The program's version, as `--version` prints it: "trottaway 0.1.0".
std::string versionLine();

// A check for a whole number from `low` to `high` (digits, an optional minus sign), whose error reads as people
// write numbers: "must be 4 to 8", or "must be at least 1" when there is no upper bound.
CLI::Validator wholeNumber(long long low, long long high = std::numeric_limits<long long>::max());

// "1 level", "2 levels": a count with its noun agreeing in number (`many` defaults to `one` + "s").
std::string counted(long long count, std::string_view one, std::string_view many = "");

// A check that a file or folder option names something: an empty value reads "must not be empty" instead of
// falling back to the default.
CLI::Validator nonEmptyPath();

// A seed: digits only, 0 to 2^64-1; none for anything else (a sign, a blank, a number past the top).
std::optional<std::uint64_t> parseSeed(std::string_view text);
// Adds --seed to `app`, refusing what parseSeed refuses, and stores the number in `seed`.
CLI::Option* addSeedOption(CLI::App& app, std::optional<std::uint64_t>& seed, const std::string& description);

// "no folder X" for the first of `folders` that is not a folder; none when all are.
std::optional<std::string> missingFolder(const std::vector<std::string>& folders);

// The first line of a parse error; a failed check reads "--name must be ...".
std::string parseErrorLine(const CLI::ParseError& error);

// Parses `args` (the words after "tool": a tool name, then its options) against the table and runs the tool.
// Exit status: the tool's, 0 after --help, 2 for a bad or unknown option or tool.
int runToolCommand(const std::vector<Tool>& tools, const std::vector<std::string>& args,
                   const ToolContextFactory& makeContext, std::string_view defaultDataDir = "");

}  // namespace tw
