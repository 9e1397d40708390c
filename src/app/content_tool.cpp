// Command-line front of the level tools: option parsing, file reading and writing, reports, and the levels made
// beyond the packs.
#include "app/content_tool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/engine.h"
#include "rules/checker.h"
#include "rules/daily_levels.h"
#include "rules/files.h"
#include "rules/packs.h"
#include "rules/progress_bar.h"
#include "rules/text_lines.h"
#include "app/tool_table.h"

namespace tw::content {

namespace {

// Every hardware thread: the packs come out the same whatever the count, since each job has its own seed.
int generatorThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// The lengths are compared first, so the loop can index both texts with one counter. Letters are
// folded byte by byte, which makes "hard" match "HARD".
bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: tolower is undefined for a negative value, and a plain char above 127 is
    // negative where char is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Accepts a text only when the number takes up all of it. "12" gives 12; "12x" stops at the x and
// is refused, and so are an empty text, a leading space or plus sign, and a value too large for
// Number.
template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Tries the text as a number first, then as a name in any letter case. A number out of range is
// not refused at once but goes on to the names, so 0 ends as nullopt only after matching none of
// them.
std::optional<int> parsePack(std::string_view text) {
  if (auto number = parseNumber<int>(text); number && *number >= 1 && *number <= kPackCount) return number;
  for (const PackSpec& spec : packSpecs()) {
    if (iequals(text, spec.name)) return spec.number;
  }
  return std::nullopt;
}

// Takes away what an earlier run left beside a pack file when it was stopped before its rename: the
// temporaries of writeFileAtomic, and the plain "<file>.tmp" that older builds wrote.
void removeLeftTemporaries(const std::filesystem::path& file) {
  removeStaleTemporaries(file.string());
  const std::filesystem::path plain = file.string() + ".tmp";
  std::error_code error;
  // symlink_status does not follow links, so a link or a folder of this name is left alone. Both
  // calls report through the error code instead of throwing, and a removal that fails is passed
  // over in silence.
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(plain, error)))
    std::filesystem::remove(plain, error);
}

struct MakeOptions {
  // Empty: every pack. Otherwise a number or a name, as parsePack reads it.
  std::string pack;
  std::filesystem::path out;  // empty: the data folder
};

// Level files larger than this are refused before they are read.
constexpr std::size_t kMaxLevelFile = std::size_t{64} << 20;

// Refuses bad options before it touches the disk, then makes all the packs in memory and writes
// them one by one. A write that fails therefore leaves the packs before it already replaced and
// the ones after it as they were.
int makeLevels(const MakeOptions& options, const tw::ToolContext& context) {
  constexpr std::string_view tool = "make-levels";
  const std::uint64_t seed = context.options.seed.value_or(kShippedSeed);
  std::vector<int> packs;
  if (!options.pack.empty()) {
    const auto parsed = parsePack(options.pack);
    if (!parsed)
      return tw::toolError(tool, "--pack needs 1 to 6 or a pack name, not '" + echoed(options.pack) + "'", 2);
    packs = {*parsed};
  } else {
    for (const PackSpec& spec : packSpecs()) packs.push_back(spec.number);
  }
  const std::filesystem::path out = options.out.empty() ? std::filesystem::path(context.options.dataDir) : options.out;
  // An empty folder joined with a file name would give a path relative to the current folder, so
  // it is refused here.
  if (out.empty()) return tw::toolError(tool, "needs --out or --data-dir", 2);

  // A dry run still generates the levels, so its counts and its complaints about short packs come
  // from real results. It skips making the folder, sweeping temporaries and writing.
  const bool dry = context.options.dryRun;
  std::error_code error;
  // A folder that already exists sets no error. In a dry run the error code stays clear, so the
  // test below lets it through.
  if (!dry) std::filesystem::create_directories(out, error);
  if (error) {
    return tw::toolError(tool, "cannot create " + out.string() + ": " + error.message());
  }

  // Sweeps beside every pack's file, not only the chosen ones: a run for pack 3 also clears what
  // was left of pack 5.
  if (!dry)
    for (const PackSpec& spec : packSpecs()) removeLeftTemporaries(out / packFileName(spec.number));

  // Keyed by pack number, so the files are written and reported in ascending order.
  std::map<int, std::vector<RatedLevel>> made;
  {
    // The block ends the bar's life before the loop below prints its report lines.
    tw::ProgressBar bar("generating levels");
    made = makePacks(packs, seed, generatorThreads(), [&](int done, int total) { bar.update(done, total); });
  }
  int status = 0;
  for (const auto& [number, levels] : made) {
    std::string text;
    for (const RatedLevel& rated : levels) text += formatLevel(rated.level) + "\n";
    const std::filesystem::path file = out / packFileName(number);
    // A short pack does not end the run: the status remembers it while its file is still written
    // and the later packs follow.
    if (static_cast<int>(levels.size()) != kLevelsPerPack) {
      status = tw::toolError(tool, "pack " + std::to_string(number) + " has only " +
                                       tw::counted(static_cast<long long>(levels.size()), "level"));
    }
    if (dry) {
      std::cout << "would write " << file.string() << ": "
                << tw::counted(static_cast<long long>(levels.size()), "level") << "\n";
      continue;
    }
    // A write that fails fails the same for the packs after it: said once, with its reason.
    if (const tw::FileResult written = tw::writeFileAtomic(file.string(), text); !written)
      return tw::toolError(tool, written.error);
    std::cout << "wrote " << file.string() << ": " << tw::counted(static_cast<long long>(levels.size()), "level")
              << ", difficulty " << levels.front().difficulty << " to " << levels.back().difficulty << "\n";
  }
  return status;
}

// Goes through all the files even after a bad one, so one run reports every problem. A later good
// file never resets the status.
int checkLevels(const std::vector<std::string>& files, bool requireUnique) {
  int status = 0;
  int levels = 0;
  for (const std::string& file : files) {
    const tw::ReadResult read = tw::readWholeFile(file, kMaxLevelFile);
    if (!read.text) {
      status = tw::toolError("check-levels", read.error);
      continue;
    }
    const TextCheck check = checkLevelText(*read.text, requireUnique);
    for (const LineProblem& problem : check.problems)
      std::cout << file << ":" << problem.line << ": " << problem.reason << "\n";
    if (check.levels == 0) std::cout << file << ": no levels\n";
    // A file without levels has no bad lines either, so it needs its own test to count as a
    // failure.
    if (check.levels == 0 || !check.problems.empty()) {
      status = 1;
      continue;
    }
    std::cout << summaryLine(file, check) << "\n";
    levels += check.levels;
  }
  // The total appears only when every file passed, since levels adds up good files alone. Two
  // files of 300 levels give 600; a single file has its summary line already.
  if (status == 0 && files.size() > 1) {
    std::cout << tw::counted(levels, "level") << " in " << tw::counted(static_cast<long long>(files.size()), "file")
              << (requireUnique ? ", each with one solution" : "") << "\n";
  }
  return status;
}

// The shipped packs from the resources, which generated levels never repeat; none, with a line said, when one
// cannot be read.
std::optional<ShippedLevels> shippedLevels(std::string_view tool, tw::ToolContext& context) {
  tw::Engine* engine = context.engine();
  std::vector<std::string> texts;
  for (const tw::PackInfo& pack : tw::kPacks) {
    // A context may have no engine, which is then handled like a resource that cannot be read.
    std::optional<std::string> text = engine ? engine->resources.text(std::string(pack.resource)) : std::nullopt;
    if (!text) {
      tw::toolError(tool, "cannot read the shipped levels " + std::string(pack.resource));
      return std::nullopt;
    }
    texts.push_back(std::move(*text));
  }
  // The views point into texts, which ends with this function, so they must not be used after
  // fromTexts returns.
  return ShippedLevels::fromTexts(std::vector<std::string_view>(texts.begin(), texts.end()));
}

// Prints `count` levels, one a line as in a pack file (so check-levels reads them): `make(i)` for i from 0.
template <class Make, class Name>
int printGenerated(std::string_view tool, int count, Make make, Name name) {
  for (int i = 0; i < count; ++i) {
    // Levels are printed as they are made: when the third fails, the first two are already on the
    // output, and only the returned status tells that the list is incomplete.
    const std::optional<RatedLevel> level = make(i);
    if (!level) return tw::toolError(tool, "no level found for " + name(i));
    std::cout << formatLevel(level->level) << "\n";
  }
  return 0;
}

int dailyLevelTool(const std::string& dateText, int days, tw::ToolContext& context) {
  constexpr std::string_view tool = "daily-level";
  const auto date = tw::parseIsoDate(dateText);
  if (const auto* problem = std::get_if<std::string>(&date)) return tw::toolError(tool, "--date " + *problem, 2);
  const std::int64_t first = tw::daysSinceEpoch(std::get<tw::CalendarDate>(date));
  // Tests the last day printed, which is days - 1 after the first. From 9999-12-31 one day passes,
  // while two would reach year 10000 and are refused before any level is made.
  if (tw::dateFromDays(first + days - 1).year > 9999) return tw::toolError(tool, "--days runs past 9999-12-31", 2);
  const std::optional<ShippedLevels> shipped = shippedLevels(tool, context);
  if (!shipped) return 1;
  // The default differs from the one in make-levels, so the two tools draw on separate seeds
  // unless --seed is given.
  const std::uint64_t seed = context.options.seed.value_or(kGeneratedSeed);
  return printGenerated(
      tool, days, [&](int i) { return dailyLevel(tw::dateFromDays(first + i), *shipped, seed); },
      [&](int i) { return tw::formatIsoDate(tw::dateFromDays(first + i)); });
}

// Prints consecutive numbers from the one given: 301 with a count of 3 gives 301, 302 and 303. The
// sum is taken in 64 bits.
int endlessLevelTool(const std::string& packText, std::int64_t number, int count, tw::ToolContext& context) {
  constexpr std::string_view tool = "endless-level";
  const auto pack = parsePack(packText);
  if (!pack) return tw::toolError(tool, "--pack needs 1 to 6 or a pack name, not '" + packText + "'", 2);
  const std::optional<ShippedLevels> shipped = shippedLevels(tool, context);
  if (!shipped) return 1;
  const std::uint64_t seed = context.options.seed.value_or(kGeneratedSeed);
  return printGenerated(
      tool, count, [&](int i) { return endlessLevel(*pack, number + i, *shipped, seed); },
      [&](int i) { return "level " + std::to_string(number + i) + " of pack " + std::to_string(*pack); });
}

}  // namespace

// Each define adds a tool's options to the parser and returns the action to run once they are
// parsed. The parser writes into the option values after define has returned, so they are held by
// shared pointers that the action captures. Locals would be gone by then.
std::vector<tw::Tool> contentTools() {
  tw::Tool make{"make-levels", "Generates the level packs as Corvale_Levels_<Pack>.txt, 300 levels each", nullptr};
  make.define = [](CLI::App& app) -> tw::ToolAction {
    auto options = std::make_shared<MakeOptions>();
    app.add_option("--pack", options->pack,
                   "only this pack: 1 Practice, 2 Entrance, 3 Easy, 4 Medium, 5 Hard, 6 Extreme (number or name)");
    app.add_option("--out", options->out, "folder to write to, created if missing (default: the data folder)")
        ->check(nonEmptyPath())
        ->check([](const std::string& v) { return v.empty() ? std::string("--out needs a folder") : std::string(); });
    app.footer("--seed defaults to the seed of the shipped packs.");
    return [options](tw::ToolContext& context) { return makeLevels(*options, context); };
  };
  tw::Tool check{"check-levels",
                 "Checks every line of level files: square, one start \"A\", consecutive neighbouring codes; "
                 "counts solutions",
                 nullptr};
  check.define = [](CLI::App& app) -> tw::ToolAction {
    auto files = std::make_shared<std::vector<std::string>>();
    auto unique = std::make_shared<bool>(false);
    app.add_option("files", *files, "level files; each bad line is printed as FILE:LINE: reason")
        ->check(nonEmptyPath())
        ->required();
    app.add_flag("--unique", *unique, "a level with more than one solution is a bad line (as the shipped packs need)");
    // The context goes unused: checking reads only the files named.
    return [files, unique](tw::ToolContext&) { return checkLevels(*files, *unique); };
  };
  tw::Tool daily{"daily-level", "Prints the level of a date, as the packs store a level", nullptr};
  daily.define = [](CLI::App& app) -> tw::ToolAction {
    auto date = std::make_shared<std::string>();
    auto days = std::make_shared<int>(1);
    app.add_option("--date", *date, "the date, YYYY-MM-DD")->required();
    // The lower bound of 1 keeps the last day from falling before the first in dailyLevelTool.
    app.add_option("--days", *days, "this many days from the date, one level a line (default 1)")
        ->check(tw::wholeNumber(1, 100'000));
    app.footer("--seed defaults to the seed of the levels players get.");
    return [date, days](tw::ToolContext& context) { return dailyLevelTool(*date, *days, context); };
  };
  tw::Tool endless{"endless-level", "Prints an endless level of a pack (301 on), as the packs store a level", nullptr};
  endless.define = [](CLI::App& app) -> tw::ToolAction {
    auto pack = std::make_shared<std::string>();
    auto number = std::make_shared<std::int64_t>(kFirstEndlessLevel);
    app.add_option("--pack", *pack, "1 Practice, 2 Entrance, 3 Easy, 4 Medium, 5 Hard, 6 Extreme (number or name)")
        ->required();
    auto count = std::make_shared<int>(1);
    // The lower bound is also the default. With the largest number and count the last level is
    // 2,000,099,999.
    app.add_option("--number", *number, "the level's number, 301 on (default 301)")
        ->check(tw::wholeNumber(kFirstEndlessLevel, 2'000'000'000));
    app.add_option("--count", *count, "this many levels from the number, one a line (default 1)")
        ->check(tw::wholeNumber(1, 100'000));
    app.footer("--seed defaults to the seed of the levels players get.");
    return
        [pack, number, count](tw::ToolContext& context) { return endlessLevelTool(*pack, *number, *count, context); };
  };
  return {make, check, daily, endless};
}

// Compares the exact name, letter case included, and builds the whole tool table anew on each
// call.
bool isContentTool(std::string_view name) {
  for (const tw::Tool& t : contentTools())
    if (t.name == name) return true;
  return false;
}

// The tool's name goes in front of its arguments because runToolCommand takes both as one list. No
// context maker is passed, so this path offers no way to build an engine.
int runContentTool(std::string_view name, const std::vector<std::string>& args) {
  std::vector<std::string> words{std::string(name)};
  words.insert(words.end(), args.begin(), args.end());
  return tw::runToolCommand(contentTools(), words, nullptr);
}

}  // namespace tw::content
