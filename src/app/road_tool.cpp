// The road tools' entries in the tool table: generate-raw, convert-6x6, convert-4x4, scan-records and
// make-slide-collections.
//
// The shipped road content in resources/road is made with these commands, run from the project root with
// T an empty scratch folder; the tools append, so the raw files in resources/road are removed first:
//   trottaway tool generate-raw --data-dir resources/road
//   trottaway tool generate-raw --dimension 5 --data-dir T/raw5   then copy T/raw5/RawLevels_5x5_S0.txt
//   trottaway tool generate-raw --dimension 4 --pipeline --data-dir resources/road
//   trottaway tool generate-raw --dimension 4 --data-dir T/raw4
//   trottaway tool convert-6x6 --dimension 4 --resources T/raw4 --data-dir T/c4 --seed 2026
//   trottaway tool convert-6x6 --dimension 5 --raw 0 --data-dir T/c5 --seed 2026
//   trottaway tool convert-6x6 --data-dir T/c6 --seed 2026
//   trottaway tool make-slide-collections --dimension N --out resources/road T/cN/Levels_NxN_S*.txt  (N = 4, 5, 6)
#include "app/road_tool.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/stepper_tool.h"
#include "platform/engine.h"
#include "rules/files.h"
#include "rules/progress_bar.h"
#include "rules/road_runs.h"
#include "rules/road_collections.h"
#include "rules/road_raw_paths.h"

namespace tw::road {

namespace {

// The seed given, or one from the clock.
std::uint64_t seedOf(const ToolContext& context) {
  // Whichever branch is taken, the value is read once per call, so a caller that needs one seed
  // for a whole run must keep the result. The clock's count differs from run to run, so a result
  // made without --seed can't be repeated by giving the same command again.
  if (context.options.seed) return *context.options.seed;
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The loader holds a reference to the engine, so it must not outlive it. The runs below get theirs
// from the engine that runStepperTool passes to their maker.
ResourceLoader loaderFor(Engine& engine) {
  return [&engine](const std::string& name) { return engine.resources.text(name); };
}

// Log lines are echoed on stderr until a --log file is known to take them.
std::function<void(const std::string&)> echoUnlessLogged(ToolContext& context) {
  // The engine may be null here. The lambda then echoes each line, and runStepperTool reports the
  // missing engine itself. The log is asked again for each line, so the echo stops as soon as the
  // file is confirmed, even in the middle of a run.
  const Engine* engine = context.engine();
  return [engine](const std::string& line) {
    if (!engine || !engine->log.fileConfirmed()) std::cerr << line << '\n';
  };
}

// Runs the stepper to its end and prints its summary on stdout.
int runRoadTool(ToolContext& context, std::string_view tool, const std::string& label, const MakeStepper& make,
                const std::function<std::string(const RunReport&)>& summary) {
  // The flag is copied into the lambda, while `summary` is held by reference. That holds because
  // runStepperTool calls the lambda before it returns, never later.
  const bool dry = context.options.dryRun;
  return runStepperTool(context, tool, label, echoUnlessLogged(context), make, [&summary, dry](const Stepper& run) {
    std::string line = summary(run.report());
    // A summary has to begin with exactly "appended " for a dry run to reword it. Those are 9
    // characters, so "appended 3 levels to 1 file" becomes "would append 3 levels to 1 file".
    if (dry && line.starts_with("appended ")) line = "would append " + line.substr(9);
    std::cout << line << "\n";
    // A failed run never gets here, since runStepperTool returns its error first. Skipped raw
    // lines show up in the summary but leave the status at 0.
    return 0;
  });
}

// Made to be added to the end of any summary, so it brings its own "; " and is empty when nothing
// was skipped. One problem gives "; 1 raw line or level skipped (named in the log)", three give ";
// 3 raw lines or levels skipped (named in the log)".
std::string skippedNote(const RunReport& report) {
  if (report.problems.empty()) return "";
  return "; " + std::to_string(report.problems.size()) + " raw line" + (report.problems.size() == 1 ? "" : "s") +
         " or level" + (report.problems.size() == 1 ? "" : "s") + " skipped (named in the log)";
}

Tool generateRawTool() {
  Tool tool{"generate-raw",
            "Appends every road of 19 to 29 cells from each start cell of a 6x6 board (10,000 a start cell) to "
            "RawLevels_6x6_S<cell>.txt",
            nullptr};
  // The option values live in shared pointers because the parser fills them after this function
  // has returned, and the returned action reads them later still. The tools below that take
  // options do the same.
  tool.define = [](CLI::App& app) -> ToolAction {
    auto dimension = std::make_shared<int>(6);
    auto pipeline = std::make_shared<bool>(false);
    // For N = 6 the formula gives 16 + 3 = 19 to 36 - 7 = 29 cells, the figures in the tool's
    // summary. For N = 4 it gives 7 to 9.
    app.add_option("--dimension", *dimension, "board side N, 4 to 8: roads of (N-2)^2+3 to N*N-7 cells (default 6)")
        ->check(wholeNumber(4, 8));
    app.add_flag("--pipeline", *pipeline,
                 "append the roads of all start cells to PipeLineRawLevels.txt instead, one of each start cell in "
                 "turn (the 4x4 converter's input)");
    return [dimension, pipeline](ToolContext& context) {
      const int n = *dimension;
      // The two modes use different runs and differ in where roads go: one shared file here, or
      // the files counted in the report below.
      if (*pipeline) {
        return runRoadTool(
            context, "generate-raw", "raw paths",
            [n](Engine&, const RunSinks& sinks) { return std::make_unique<PipelineRawRun>(n, sinks); },
            [](const RunReport& r) {
              return "appended " + counted(r.written, "raw path") + " to PipeLineRawLevels.txt";
            });
      }
      return runRoadTool(
          context, "generate-raw", "raw paths",
          [n](Engine&, const RunSinks& sinks) { return std::make_unique<RawPathsRun>(n, sinks); },
          [](const RunReport& r) {
            return "appended " + counted(r.written, "raw path") + " to " +
                   counted(static_cast<long long>(r.files.size()), "file");
          });
    };
  };
  return tool;
}

Tool convert6x6Tool() {
  Tool tool{"convert-6x6",
            "Converts, shuffles and fixes every raw path of RawLevels_6x6_S0 ... S35, appending Levels_6x6_S<s>.txt",
            nullptr};
  tool.define = [](CLI::App& app) -> ToolAction {
    auto options = std::make_shared<Convert6x6Options>();
    // hardware_concurrency may return 0 when the count is unknown, and the clamp turns that into
    // 1; 16 cores give 4. It is set before parsing, so --threads replaces it.
    options->threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    app.add_option("--dimension", options->dimension,
                   "board side N, 3 to 8: reads RawLevels_NxN_S<s>, writes Levels_NxN_S<s>.txt (default 6)")
        ->check(wholeNumber(3, 8));
    // 63 is the last cell of the largest board, 8x8. The tighter limit for the chosen board has to
    // wait for the action, when --dimension is known too.
    app.add_option("--raw", options->resources, "only these raw resource numbers s (repeatable; default all N*N)")
        ->check(wholeNumber(0, 63));
    app.add_option("--threads", options->threads,
                   "resources converted at once, default one a core up to 4; the output does not depend on it")
        ->check(wholeNumber(1, 64));
    return [options](ToolContext& context) {
      // Works on a copy, so the parsed options stay as given.
      Convert6x6Options o = *options;
      // A number given twice is converted once.
      std::vector<int> numbers;
      // First mentions keep their order: 3, 0, 3 becomes 3, 0. With no --raw the list stays empty,
      // which stands for all N*N resources.
      for (int s : o.resources)
        if (std::find(numbers.begin(), numbers.end(), s) == numbers.end()) numbers.push_back(s);
      o.resources = numbers;
      for (int s : o.resources) {
        // Resources are numbered from 0, so a 5x5 board takes 24 and refuses 25. This is checked
        // before the run starts, so a bad number leaves no output half made.
        if (s >= o.dimension * o.dimension)
          return toolError("convert-6x6", "--raw " + std::to_string(s) + " is past the last raw resource of a " +
                                              std::to_string(o.dimension) + "x" + std::to_string(o.dimension) +
                                              " board");
      }
      o.seed = seedOf(context);
      return runRoadTool(
          context, "convert-6x6", "raw resources",
          [o](Engine& engine, const RunSinks& sinks) {
            return std::make_unique<Convert6x6Run>(loaderFor(engine), o, sinks);
          },
          [](const RunReport& r) {
            return "appended " + counted(r.written, "level") + " to " +
                   counted(static_cast<long long>(r.files.size()), "file") + skippedNote(r);
          });
    };
  };
  // Set on the three tools here whose runs are given a resource loader; the other two leave it at
  // its default.
  tool.readsDesignerData = true;
  return tool;
}

Tool convert4x4Tool() {
  Tool tool{"convert-4x4",
            "Converts, shuffles and fixes the first 100 raw paths of PipeLineRawLevels, appending "
            "AutoGenSliderPuzzles_1Blank_ChangeFixed.txt",
            nullptr};
  tool.define = [](CLI::App&) -> ToolAction {
    return [](ToolContext& context) {
      // Taken before the run is made and copied into its maker, so the whole run works from one
      // seed.
      const std::uint64_t seed = seedOf(context);
      return runRoadTool(
          context, "convert-4x4", "raw paths",
          [seed](Engine& engine, const RunSinks& sinks) {
            return std::make_unique<Convert4x4Run>(loaderFor(engine), seed, sinks);
          },
          [](const RunReport& r) {
            return "appended " + counted(r.written, "level") + " to " + std::string(kConvert4x4File) + skippedNote(r);
          });
    };
  };
  tool.readsDesignerData = true;
  return tool;
}

Tool scanRecordsTool() {
  Tool tool{"scan-records",
            "Logs every cell that is not a fixed blank in the first 80 layouts of the 18 level collections", nullptr};
  tool.define = [](CLI::App&) -> ToolAction {
    return [](ToolContext& context) {
      // Calls runStepperTool directly, because runRoadTool would return 0 even when the report
      // holds problems.
      return runStepperTool(
          context, "scan-records", "collections", echoUnlessLogged(context),
          [](Engine& engine, const RunSinks& sinks) {
            return std::make_unique<ScanRecordsRun>(loaderFor(engine), sinks);
          },
          [](const Stepper& run) {
            const RunReport& report = run.report();
            // toolError is called here only for its message and its result is dropped, so that
            // every problem is named before the status of 1 is returned.
            for (const std::string& problem : report.problems) toolError("scan-records", problem);
            if (!report.problems.empty()) return 1;
            std::cout << "scanned " << counted(report.written, "collection") << "\n";
            return 0;
          });
    };
  };
  tool.readsDesignerData = true;
  return tool;
}

// Works without a stepper or the engine: the action reads all files, rates the records together,
// and only then writes the collections.
Tool makeCollectionsTool() {
  Tool tool{
      "make-slide-collections",
      "Gathers batch converter records into Levels_NxN_Practice ... Levels_NxN_Extreme, fewest slides first, leaving "
      "out records joined before any slide or within a few slides of a much longer record",
      nullptr};
  tool.define = [](CLI::App& app) -> ToolAction {
    struct Options {
      int dimension = 6;
      int perPack = 100;
      std::string out;
      std::vector<std::string> files;
    };
    auto options = std::make_shared<Options>();
    app.add_option("--dimension", options->dimension, "board side of the records: 4, 5 or 6 (default 6)")
        ->check(wholeNumber(4, 6));
    app.add_option("--per-pack", options->perPack, "records in each collection (default 100)")
        ->check(wholeNumber(1, 100000));
    app.add_option("--out", options->out,
                   "folder the six collections are written to, created if missing (default: the data folder)")
        ->check(nonEmptyPath());
    app.add_option("files", options->files,
                   "files of road records: the batch converters' output, SliderPuzzles.txt or the road editor's "
                   "Fennick_Brisa.data")
        ->check(nonEmptyPath())
        ->required();
    return [options](ToolContext& context) {
      constexpr std::string_view name = "make-slide-collections";
      std::vector<LevelRecord> records;
      for (const std::string& file : options->files) {
        // The limit is 1 GiB. A file that can't be read ends the tool at once, before anything is
        // written, and so does the first problem found in a file's records.
        const ReadResult text = readWholeFile(file, std::size_t{1} << 30);
        if (!text.text) return toolError(name, text.error);
        BatchRecords read = readRoadRecords(file, withoutByteOrderMark(*text.text));
        if (!read.problems.empty()) return toolError(name, read.problems.front());
        // Records from all files are joined in command line order. They are moved, so `read` is of
        // no use after this.
        records.insert(records.end(), std::make_move_iterator(read.records.begin()),
                       std::make_move_iterator(read.records.end()));
      }
      // Records are rated one a job and the result is the same whatever the count: every core.
      const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      CollectionSet set;
      {
        // The block ends the bar's life before the report below is printed.
        ProgressBar bar("rating records");
        // `records` is moved from here and must not be used again.
        set = makeCollections(options->dimension, std::move(records), options->perPack, threads,
                              [&bar](int done, int total) { bar.update(done, total); });
      }
      // Checked before the folder is created, so a failed rating leaves the disk untouched.
      if (!set.error.empty()) return toolError(name, set.error);
      std::cout << "left out " << set.joinedAtStart << " joined before any slide and " << set.giveAways
                << " joined within " << kGiveAwaySlides << " slides of a record " << kGiveAwayMargin
                << " or more longer\n"
                << "rated " << set.ratedExactly << " of " << counted(set.different, "different record")
                << " by their fewest slides, the others by their recorded moves\n";
      const std::string folder = options->out.empty() ? context.options.dataDir : options->out;
      const bool dry = context.options.dryRun;
      // A dry run skips the creation and leaves `error` clear, so the check below passes. A folder
      // that already exists is no error either.
      std::error_code error;
      if (!dry) std::filesystem::create_directories(folder, error);
      if (error) return toolError(name, "cannot create " + folder + ": " + error.message());
      // The names, texts and averages in `set` are parallel lists, with one index for each
      // collection.
      for (std::size_t i = 0; i < set.names.size(); ++i) {
        const std::string path = folder + "/" + set.names[i] + ".txt";
        if (dry) {
          std::cout << "would write " << path << ": " << counted(options->perPack, "level") << "\n";
          continue;
        }
        // A failed write ends the loop, but collections written in earlier turns stay in the
        // folder.
        if (const FileResult written = writeFileAtomic(path, set.texts[i]); !written)
          return toolError(name, written.error);
        std::cout << "wrote " << path << ": " << counted(options->perPack, "level") << ", " << set.meanFewest[i]
                  << " fewest slides known and " << set.meanMoves[i] << " recorded moves on average\n";
      }
      return 0;
    };
  };
  return tool;
}

}  // namespace

// Building the entries does no road work. Options are declared when an entry's `define` is called,
// and files are touched only by the action it returns.
std::vector<Tool> roadTools() {
  return {generateRawTool(), convert6x6Tool(), convert4x4Tool(), scanRecordsTool(), makeCollectionsTool()};
}

}  // namespace tw::road
