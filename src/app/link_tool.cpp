// The link tools' entries in the tool table: the two collection passes, the solver and the generator.
#include "app/link_tool.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <variant>

#include "app/stepper_tool.h"
#include "platform/engine.h"
#include "rules/files.h"
#include "rules/text_lines.h"
#include "rules/progress_bar.h"
#include "rules/link_generator.h"
#include "rules/link_levels.h"
#include "rules/link_passes.h"
#include "rules/link_solver.h"

namespace tw::link {

namespace {

// Puzzle files larger than this are refused before they are read.
constexpr std::size_t kMaxPuzzleFile = std::size_t{64} << 20;
// Search states per level before solve-links gives up on it: a few seconds of search, far above what any
// real board needs.
constexpr std::uint64_t kDefaultStateLimit = 1'000'000;

// The initial values are the defaults used when an option is absent; files has none, as its option
// is required.
struct SolveOptionsCli {
  bool first = false;
  std::uint64_t stateLimit = kDefaultStateLimit;
  std::vector<std::string> files;
};

// Solves every good level of every file in order. A file that cannot be read and a bad level are each
// reported on stderr, and the rest is still solved; the exit status is then 1, as after any cut search.
int solveFiles(const SolveOptionsCli& options) {
  constexpr std::string_view tool = "solve-links";
  SolveOptions solve;
  solve.stopAtFirst = options.first;
  solve.nodeBudget = options.stateLimit;
  std::vector<int> capped;
  bool failed = false;
  ProgressBar bar("solve-links");
  const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) != 0;
  auto report = [&](const std::string& message) {
    bar.finish();
    toolError(tool, message);
    failed = true;
  };
  for (std::size_t f = 0; f < options.files.size(); ++f) {
    const std::string& file = options.files[f];
    const ReadResult read = readWholeFile(file, kMaxPuzzleFile);
    if (!read.text) {
      report(read.error);
      continue;
    }
    auto parsed = readPuzzles(*read.text);
    if (auto* error = std::get_if<ReadError>(&parsed)) {
      report(error->text(file));
      continue;
    }
    const auto& records = std::get<std::vector<PuzzleRecord>>(parsed);
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (auto* error = std::get_if<ReadError>(&records[i])) {
        report(error->text(file));
        continue;
      }
      const Puzzle& puzzle = std::get<Puzzle>(records[i]);
      const SolveResult result = solveLinks(puzzle.board, solve);
      if (result.capped) capped.push_back(puzzle.level);
      // Lines that go elsewhere than the terminal leave the bar to be redrawn in place.
      if (stdoutIsTerminal) bar.finish();
      std::cout << solveLine(puzzle.level, result) << '\n' << std::flush;
      bar.update(static_cast<long>(i) + 1, static_cast<long>(records.size()));
    }
  }
  bar.finish();
  if (!capped.empty()) {
    return toolError(tool, counted(static_cast<long long>(capped.size()), "level") + " stopped at the state limit of " +
                               std::to_string(options.stateLimit) + " (first: level " + std::to_string(capped.front()) +
                               "); their counts are only lower bounds");
  }
  return failed ? 1 : 0;
}

// A thread count of 0 means that makeLinks picks one from the hardware.
struct MakeOptionsCli {
  std::filesystem::path out;  // empty: the data folder
  int threads = 0;
};

int makeLinks(const MakeOptionsCli& options, const ToolContext& context) {
  constexpr std::string_view tool = "make-links";
  const std::uint64_t seed = context.options.seed.value_or(kLinkSeed);
  int threads = options.threads;
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  const std::filesystem::path out = options.out.empty() ? std::filesystem::path(context.options.dataDir) : options.out;
  if (out.empty()) return toolError(tool, "needs --out or --data-dir", 2);
  std::error_code error;
  if (!context.options.dryRun) std::filesystem::create_directories(out, error);
  if (error) return toolError(tool, "cannot create " + out.string() + ": " + error.message());
  LinkCollections made;
  {
    ProgressBar bar("generating link boards");
    made = makeLinkCollections(seed, threads, [&](int done, int total) { bar.update(done, total); });
  }
  const std::pair<std::string_view, const std::string*> files[] = {{kPlayerCollection, &made.linkLevels},
                                                                   {kCheckedCollection, &made.linkLevels7x7},
                                                                   {kCountedCollection, &made.dunmere9x9}};
  for (const auto& [name, text] : files) {
    const std::string path = (out / (std::string(name) + ".txt")).string();
    if (context.options.dryRun) {
      std::cout << "would write " << path << ": " << counted(static_cast<long long>(text->size()), "byte") << '\n';
      continue;
    }
    if (const FileResult written = writeFileAtomic(path, *text); !written) return toolError(tool, written.error);
    std::cout << "wrote " << path << '\n';
  }
  return 0;
}

// A designer's link file as a pass reads a collection: its boards in the line form, numbered in the file's
// order. Nothing, with `error` set, when it cannot be read or a record is no board.
struct PassInput {
  std::string text;
  int levels = 0;
  std::string error;
};
PassInput passInputFrom(const std::string& file) {
  PassInput input;
  const ReadResult read = readWholeFile(file, kMaxPuzzleFile);
  if (!read.text) {
    input.error = read.error;
    return input;
  }
  auto boards = readLinkBoards(withoutByteOrderMark(*read.text));
  if (auto* error = std::get_if<ReadError>(&boards)) {
    input.error = error->text(file);
    return input;
  }
  for (const BoardOrError& record : std::get<std::vector<BoardOrError>>(boards)) {
    if (auto* error = std::get_if<ReadError>(&record)) {
      input.error = error->text(file);
      return input;
    }
    input.text += lineFormRecord(++input.levels, std::get<BoardRecord>(record).board);
  }
  return input;
}

// A tool that runs one whole pass under its name, over its collection or over the file given. The lines the
// pass logs are printed on stdout too; a failure's line goes to stderr alone. `verdict(run, source)` gives the
// exit status of a pass that ran to its end.
template <class Run>
Tool passTool(std::string name, std::string summary, std::string_view collection,
              std::function<int(const Run&, const std::string&)> verdict) {
  Tool tool{name, std::move(summary), nullptr};
  tool.readsDesignerData = true;
  tool.define = [name, collection, verdict](CLI::App& app) -> ToolAction {
    auto file = std::make_shared<std::string>();
    app.add_option("file", *file,
                   "a link file to read instead of " + std::string(collection) +
                       ": line or row form, or boards without headers (the link editor's file), numbered in order")
        ->check(nonEmptyPath());
    return [name, collection, verdict, file](ToolContext& context) {
      auto input = std::make_shared<PassInput>();
      if (!file->empty()) {
        *input = passInputFrom(*file);
        if (!input->error.empty()) return toolError(name, input->error);
      }
      const std::string source = file->empty() ? std::string(collection) : *file;
      return runStepperTool(
          context, name, name, [](const std::string& line) { std::cout << line << '\n'; },
          [input, source](Engine& engine, const RunSinks& sinks) {
            LinkIo io;
            if (input->levels > 0)
              io.readResource = [input](const std::string&) { return std::optional<std::string>(input->text); };
            else io.readResource = [&engine](const std::string& resource) { return engine.resources.text(resource); };
            io.log = sinks.log;
            io.dataDir = sinks.dataDir;
            io.dryRun = sinks.dryRun;
            return input->levels > 0 ? std::make_unique<Run>(io, source, input->levels) : std::make_unique<Run>(io);
          },
          [verdict, source](const Stepper& run) { return verdict(static_cast<const Run&>(run), source); });
    };
  };
  return tool;
}

}  // namespace

std::vector<Tool> linkTools() {
  Tool check = passTool<CheckLinksRun>("check-links",
                                       "Checks the solved boards of levels 1 to 120 of LinkLevels7x7; logs \"Level n : "
                                       "Bad\" for each failing level, then \"Done!!\"; exits 1 when any is bad",
                                       kCheckedCollection, [](const CheckLinksRun& run, const std::string& source) {
                                         if (run.badLevels() == 0) return 0;
                                         return toolError("check-links",
                                                          counted(run.badLevels(), "bad level") + " in " + source);
                                       });
  Tool count = passTool<CountPairsRun>("count-pairs",
                                       "Appends the pair counts of levels 1 to 120 of DunmereLevels9x9 as one line to "
                                       "DunmereLevelLineData.txt in the data folder",
                                       kCountedCollection, [](const CountPairsRun&, const std::string&) { return 0; });

  Tool solve{"solve-links",
             "Counts the solutions of link puzzles (0, 1, or 2 for two or more) and prints "
             "\"Level n: COUNT BOARD\" per level",
             nullptr};
  solve.define = [](CLI::App& app) -> ToolAction {
    auto options = std::make_shared<SolveOptionsCli>();
    app.add_option("files", options->files,
                   "puzzle files: \"Level n\" headers, each followed by its board (line form) or by a caption and "
                   "board rows (row form); 4x4 to 15x15, \"#\" empty, dots \"A\" to \"P\"")
        ->check(nonEmptyPath())
        ->required();
    app.add_flag("--first", options->first, "stop at the first solution (COUNT is then 0 or 1)");
    app.add_option("--max-states", options->stateLimit,
                   "search states per level before giving up on it; such a level's count reads \"?\" "
                   "(nothing found) or \"1+\" (one solution found), and the exit status is 1")
        ->check(wholeNumber(1));
    return [options](ToolContext&) { return solveFiles(*options); };
  };

  Tool make{"make-links",
            "Generates LinkLevels, LinkLevels7x7 and DunmereLevels9x9: unique boards of rising difficulty", nullptr};
  make.define = [](CLI::App& app) -> ToolAction {
    auto options = std::make_shared<MakeOptionsCli>();
    app.add_option("--out", options->out, "folder to write to, created if missing (default: the data folder)")
        ->check(nonEmptyPath());
    app.add_option("--threads", options->threads,
                   "worker threads, up to 64 (default 0: the processor count, at "
                   "most 8); the output does not depend on it")
        ->check(wholeNumber(0, 64));
    app.footer("--seed defaults to the seed of the shipped collections.");
    return [options](ToolContext& context) { return makeLinks(*options, context); };
  };
  return {check, count, solve, make};
}

}  // namespace tw::link
