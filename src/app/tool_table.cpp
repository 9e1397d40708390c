// Parsing and dispatch of `trottaway tool NAME [options]`.
#include "app/tool_table.h"

#include <iostream>

namespace tw {

int toolError(std::string_view tool, std::string_view message, int status) {
  std::cerr << "trottaway tool" << (tool.empty() ? "" : " ") << tool << ": " << message << '\n';
  return status;
}

namespace {

std::string firstLine(const std::string& text) {
  auto nl = text.find('\n');
  return nl == std::string::npos ? text : text.substr(0, nl);
}

std::string toolList(const std::vector<Tool>& tools) {
  std::string s;
  for (const Tool& t : tools) s += (s.empty() ? "" : ", ") + t.name;
  return s;
}

}  // namespace

int runToolCommand(const std::vector<Tool>& tools, const std::vector<std::string>& args,
                   const ToolContextFactory& makeContext, std::string_view defaultDataDir) {
  CLI::App app{"Runs a batch tool headless to its end.", "trottaway tool"};
  app.require_subcommand(0, 1);
  ToolOptions common;
  common.dataDir = std::string(defaultDataDir);
  std::vector<std::pair<CLI::App*, ToolAction>> actions;
  for (const Tool& tool : tools) {
    CLI::App* sub = app.add_subcommand(tool.name, tool.summary);
    sub->add_option("--data-dir", common.dataDir, "the app's private data folder, where output is appended");
    sub->add_option("--resources", common.resources, "folder searched first for resources (repeatable)");
    sub->add_option("--seed", common.seed, "seed of the random source");
    sub->add_option("--log", common.log, "copy the debug log to FILE (a new file)");
    sub->add_flag("--log-append", common.logAppend, "append to the --log file instead");
    actions.emplace_back(sub, tool.define(*sub));
  }
  if (!args.empty() && !args[0].starts_with("-")) {
    bool known = false;
    for (const Tool& tool : tools) known = known || tool.name == args[0];
    if (!known) return toolError("", "unknown tool '" + args[0] + "' (tools: " + toolList(tools) + ")", 2);
  }
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    for (auto& [sub, action] : actions)
      if (sub->parsed()) {
        std::cout << sub->help();
        return 0;
      }
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::string tool;
    for (auto& [sub, action] : actions)
      if (sub->parsed()) tool = sub->get_name();
    return toolError(tool, firstLine(e.what()), 2);
  }
  for (auto& [sub, action] : actions) {
    if (!sub->parsed()) continue;
    std::unique_ptr<ToolContext> context;
    if (makeContext) {
      context = makeContext(common);
      if (!context) return 1;  // the factory said why
    } else {
      context = std::make_unique<ToolContext>(common);
    }
    return action(*context);
  }
  return toolError("", "needs a tool name (" + toolList(tools) + "; see --help)", 2);
}

}  // namespace tw
