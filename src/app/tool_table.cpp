// Parsing and dispatch of `trottaway tool NAME [options]`.
#include "app/tool_table.h"

#include <charconv>
#include <filesystem>
#include <iostream>

#include "platform/resources.h"
#include "rules/text_lines.h"

namespace tw {

// Turns a command line into one run of a batch tool and an exit status. runToolCommand builds a
// CLI11 subcommand for each table entry, parses the words into one shared ToolOptions, has the
// factory make a context from them and hands that context to the chosen action. The small checks
// above it are attached to options and refuse bad values during parsing, before a context exists.
// Failures found here go through toolError, so they share one format on stderr: status 2 for a bad
// command line, 1 for a run that failed.
int toolError(std::string_view tool, std::string_view message, int status) {
  std::cerr << "trottaway tool" << (tool.empty() ? "" : " ") << tool << ": " << message << '\n';
  return status;
}

std::string versionLine() { return std::string("trottaway ") + TROTTAWAY_VERSION; }

// The returned text is the verdict: empty accepts the value, anything else is the error shown.
// Passing the largest long long as `high` counts as no upper bound, which changes both the range
// text and the overflow message.
CLI::Validator wholeNumber(long long low, long long high) {
  const bool bounded = high != std::numeric_limits<long long>::max();
  const std::string range = bounded ? std::to_string(low) + " to " + std::to_string(high)
                                    : "at least " + std::to_string(low);
  // from_chars takes no blanks and no plus sign, and stops at the first character it cannot use,
  // so "4x" leaves `stop` short of `end` and is refused.
  auto check = [low, high, range, bounded](const std::string& text) -> std::string {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const bool wholeText = !text.empty() && stop == end;
    // Without an upper bound, a number too big for long long would otherwise be told "must be at
    // least 1", which it plainly is. A negative overflow does fall through to that message.
    if (wholeText && !bounded && error == std::errc::result_out_of_range && text[0] != '-')
      return "must be at most " + std::to_string(high);
    if (!wholeText || error != std::errc{} || value < low || value > high) return "must be " + range;
    return {};
  };
  return CLI::Validator(check, range, "whole number");
}

// Only exactly 1 takes the singular, so zero reads "0 levels".
std::string counted(long long count, std::string_view one, std::string_view many) {
  const std::string noun = count == 1 ? std::string(one) : many.empty() ? std::string(one) + "s" : std::string(many);
  return std::to_string(count) + " " + noun;
}

CLI::Validator nonEmptyPath() {
  return CLI::Validator([](const std::string& text) { return text.empty() ? "must not be empty" : ""; }, "PATH",
                        "non-empty path");
}

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // Refuses signs and blanks before any conversion. What is left can fail only by overflow, as
  // 18446744073709551616 does.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (stop != end || error != std::errc{}) return std::nullopt;
  return value;
}

CLI::Option* addSeedOption(CLI::App& app, std::optional<std::uint64_t>& seed, const std::string& description) {
  // Keeps a reference to `seed`, so the caller's variable must outlive the parse. CLI11 runs the
  // check before this callback, so a refused text never reaches it.
  auto store = [&seed](const std::string& text) { seed = parseSeed(text); };
  auto check = [](const std::string& text) -> std::string {
    return parseSeed(text) ? "" : "must be 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max());
  };
  return app.add_option_function<std::string>("--seed", store, description)
      ->check(CLI::Validator(check, "0 to 2^64-1", "seed"));
}

std::optional<std::string> missingFolder(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    std::error_code error;
    // The error_code overloads keep an unreadable path from throwing; it is then reported like any
    // other path that is not a folder.
    if (std::filesystem::is_directory(folder, error)) continue;
    if (std::filesystem::exists(folder, error)) return folder + " is not a folder";
    return folder + ": no such folder";
  }
  return std::nullopt;
}

std::optional<std::string> designerDataHint(const std::string& shipped) {
  std::error_code error;
  // Both folders must be there: a lone road or link folder still gives the hint. An empty
  // `shipped` gives none.
  if (shipped.empty() || (std::filesystem::is_directory(shipped + "/road", error) &&
                          std::filesystem::is_directory(shipped + "/link", error)))
    return std::nullopt;
  return "the level tools' road and link resources are not installed: they come in the package "
         "trottaway-tools-data";
}

bool sceneReadsDesignerData(std::string_view scene) {
  for (std::string_view name : {"TransferRawToLevel", "AutoTransferRawToLevel", "AutoTransferRawToLevel_ChangeFixed",
                                "GenBestMoveData", "CreateLevels", "AutoGenerateLevel", "ModifyLevels"})
    if (scene == name) return true;
  return false;
}

namespace {

std::string firstLine(const std::string& text) {
  auto nl = text.find('\n');
  return nl == std::string::npos ? text : text.substr(0, nl);
}

// A tool's status once what it printed has reached standard output: 1 when it could not be written.
int afterFlush(std::string_view tool, int status) {
  // Output is buffered, so a full disk or closed pipe may show only at the flush. The stream's
  // failed state is sticky, so an earlier failed write is caught here too. A nonzero status is
  // kept; only 0 becomes 1.
  std::cout.flush();
  if (std::cout) return status;
  toolError(tool, "cannot write to standard output");
  return status == 0 ? 1 : status;
}

// Every word of a line as echoed() shows a value: CLI11 repeats what it was given.
std::string shortWords(const std::string& line) {
  std::string out;
  std::size_t at = 0;
  while (at < line.size()) {
    // The last word has no space after it: `end` is then the line's length, no space is added, and
    // `at` moves past the end to stop the loop.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    out += echoed(std::string_view(line).substr(at, end - at));
    if (end < line.size()) out += ' ';
    at = end + 1;
  }
  return out;
}

std::string toolList(const std::vector<Tool>& tools) {
  std::string s;
  for (const Tool& t : tools) s += (s.empty() ? "" : ", ") + t.name;
  return s;
}

}  // namespace

std::string parseErrorLine(const CLI::ParseError& error) {
  std::string line = shortWords(firstLine(error.what()));
  // CLI11 joins option and message with a colon; dropping just that character turns "--seed: must
  // be 0 to 9" into "--seed must be 0 to 9".
  if (auto at = line.find(": must "); at != std::string::npos) line.erase(at, 1);
  return line;
}

int runToolCommand(const std::vector<Tool>& tools, const std::vector<std::string>& args,
                   const ToolContextFactory& makeContext, std::string_view defaultDataDir) {
  CLI::App app{"Runs a batch tool headless to its end.", "trottaway tool"};
  app.set_version_flag("--version", versionLine(), "print the version and exit");
  // Zero subcommands are allowed so that a missing name reaches the last line of this function,
  // which lists the tools.
  app.require_subcommand(0, 1);
  // All subcommands write into this one object, which works because at most one of them is parsed.
  // The options hold references to it, so it must stay alive through the parse.
  ToolOptions common;
  common.dataDir = std::string(defaultDataDir);
  std::vector<std::pair<CLI::App*, ToolAction>> actions;
  for (const Tool& tool : tools) {
    CLI::App* sub = app.add_subcommand(tool.name, tool.summary);
    sub->set_version_flag("--version", versionLine(), "print the version and exit");
    sub->add_option("--data-dir", common.dataDir, "the app's private data folder, where output is appended")
        ->check(nonEmptyPath());
    sub->add_option("--resources", common.resources, "folder searched first for resources (repeatable)")
        ->check(nonEmptyPath());
    addSeedOption(*sub, common.seed, "seed of the random source, 0 to 2^64-1");
    sub->add_option("--log", common.log, "copy the debug log to FILE (a new file)")->check(nonEmptyPath());
    sub->add_flag("--log-append", common.logAppend, "append to the --log file instead");
    sub->add_flag("--dry-run", common.dryRun, "say what would be written, and write nothing");
    actions.emplace_back(sub, tool.define(*sub));
  }
  // Checked ahead of the parser so that a mistyped name is answered with the list of tools. A
  // first word starting with "-" is left to CLI11, as it may be --help or --version.
  if (!args.empty() && !args[0].starts_with("-")) {
    bool known = false;
    for (const Tool& tool : tools) known = known || tool.name == args[0];
    if (!known) return toolError("", "unknown tool '" + echoed(args[0]) + "' (tools: " + toolList(tools) + ")", 2);
  }
  auto parsedName = [&actions]() -> std::string {
    for (auto& [sub, action] : actions)
      if (sub->parsed()) return sub->get_name();
    return "";
  };
  // CLI11's vector overload of parse takes the words last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Help and version requests also leave parse as exceptions. Both types derive from ParseError,
    // so their handlers must stand before the general one or they would end with status 2.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    for (auto& [sub, action] : actions)
      if (sub->parsed()) {
        std::cout << sub->help("trottaway tool");
        return afterFlush(sub->get_name(), 0);
      }
    std::cout << app.help();
    return afterFlush("", 0);
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return afterFlush(parsedName(), 0);
  } catch (const CLI::ParseError& e) {
    return toolError(parsedName(), parseErrorLine(e), 2);
  }
  for (auto& [sub, action] : actions) {
    if (!sub->parsed()) continue;
    const std::string name = sub->get_name();
    // Done before the context is made, so a wrong folder counts as a usage error with status 2.
    if (auto missing = missingFolder(common.resources)) return toolError(name, "--resources " + *missing, 2);
    std::unique_ptr<ToolContext> context;
    if (makeContext) {
      std::string error;
      context = makeContext(common, error);
      if (!context) return toolError(name, error);
    } else {
      context = std::make_unique<ToolContext>(common);
    }
    int status = action(*context);
    // A log failure replaces the action's status, even a nonzero one, with 1. It is asked for only
    // after the action has ended, since any step may have hit it.
    if (const std::string logError = context->logError(); !logError.empty()) status = toolError(name, logError);
    status = afterFlush(name, status);
    // The hint follows the error it may explain and leaves the status as it is.
    for (const Tool& tool : tools)
      if (status != 0 && tool.name == name && tool.readsDesignerData)
        if (auto hint = designerDataHint(shippedResourceFolder())) toolError(name, *hint);
    return status;
  }
  return toolError("", "needs a tool name (" + toolList(tools) + "; see --help)", 2);
}

}  // namespace tw
