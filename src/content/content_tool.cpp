// Command-line front of the level tools: option parsing, file reading and writing, reports.
#include "content/content_tool.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "content/checker.h"
#include "content/packs.h"
#include "platform/progress_bar.h"

namespace content {

namespace {

// Runs the two level tools, which parse their own words and return 0, 1 when the work or a file
// fails, or 2 for bad usage. make-levels collects seed, packs and folder, has makePacks generate
// everything in memory, and only then writes one file per pack. check-levels reads each file whole
// and passes it to checkLevelText. In both, a bad file sets the status and the loop goes on, so
// one run reports on every file.
constexpr int kThreads = 2;

constexpr std::string_view kMakeUsage =
    "usage: trottaway tool make-levels [--seed N] [--pack N] [--out DIR]\n"
    "  Generates the level packs and writes them as Corvale_Levels_<Pack>.txt, 300 levels each.\n"
    "  --seed N   seed of the generator (default: the seed of the shipped packs)\n"
    "  --pack N   only pack N: 1 Practice, 2 Entrance, 3 Easy, 4 Medium, 5 Hard, 6 Extreme (number or name)\n"
    "  --out DIR  folder to write to, created if missing (default: resources/levels under the current "
    "folder)\n";

constexpr std::string_view kCheckUsage =
    "usage: trottaway tool check-levels FILE...\n"
    "  Checks every line of each level file: a square length, one start \"A\", consecutive codes from \"A\"\n"
    "  with each next cell an orthogonal neighbour, no other characters, and exactly one solution.\n"
    "  Prints FILE:LINE: reason for each bad line (exit status 1), or a summary for a clean file.\n";

int usageError(std::string_view tool, const std::string& message) {
  std::cerr << tool << ": " << message << " (see --help)\n";
  return 2;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, so a plain char must become
    // unsigned first.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12x" stops at the x and gives none, as do an empty text and a
  // number too large for the type.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int> parsePack(std::string_view text) {
  // A number outside the range is not refused here; it falls through to the comparison with the
  // names.
  if (auto number = parseNumber<int>(text); number && *number >= 1 && *number <= kPackCount) return number;
  for (const PackSpec& spec : packSpecs()) {
    if (iequals(text, spec.name)) return spec.number;
  }
  return std::nullopt;
}

// Splits "--name=value" and "--name value" forms; returns false when the value is missing.
bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view& name,
               std::string& value) {
  // Leaves i on the last word used, so the caller's own increment moves to the next option:
  // "--seed=5" keeps i, "--seed 5" advances it by one. The name is a view into args and lives only
  // as long as they do. "--out=" counts as a value, an empty one.
  const std::string& word = args[i];
  if (const auto eq = word.find('='); eq != std::string::npos) {
    name = std::string_view(word).substr(0, eq);
    value = word.substr(eq + 1);
    return true;
  }
  name = word;
  if (i + 1 >= args.size()) return false;
  value = args[++i];
  return true;
}

bool writeWholeFile(const std::filesystem::path& path, const std::string& text) {
  // The text goes to a neighbouring file that is then renamed over the target, so a write that
  // fails halfway leaves an earlier level file as it was. The inner block closes the stream before
  // the rename.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    // The flush is part of the test because a full disk may show only when the buffer is written
    // out.
    if (!out || !(out << text) || !out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

int makeLevels(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "make-levels";
  std::uint64_t seed = kShippedSeed;
  std::vector<int> packs;
  std::filesystem::path out = std::filesystem::path("resources") / "levels";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << kMakeUsage;
      return 0;
    }
    std::string_view name;
    std::string value;
    if (!args[i].starts_with("--")) return usageError(tool, "unexpected argument '" + args[i] + "'");
    // When the value is missing takeValue has not moved i, so args[i] is still the option's own
    // word.
    if (!takeValue(args, i, name, value)) return usageError(tool, "option " + args[i] + " needs a value");
    if (name == "--seed") {
      const auto parsed = parseNumber<std::uint64_t>(value);
      if (!parsed) return usageError(tool, "--seed needs a whole number, not '" + value + "'");
      seed = *parsed;
    } else if (name == "--pack") {
      const auto parsed = parsePack(value);
      if (!parsed) return usageError(tool, "--pack needs 1 to 6 or a pack name, not '" + value + "'");
      // Assigns instead of adding, so with several --pack options the last one wins.
      packs = {*parsed};
    } else if (name == "--out") {
      if (value.empty()) return usageError(tool, "--out needs a folder");
      out = value;
    } else {
      return usageError(tool, "unknown option '" + std::string(name) + "'");
    }
  }
  if (packs.empty()) {
    for (const PackSpec& spec : packSpecs()) packs.push_back(spec.number);
  }

  std::error_code error;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(out, error);
  if (error) {
    std::cerr << tool << ": cannot create " << out.string() << ": " << error.message() << "\n";
    return 1;
  }

  std::map<int, std::vector<RatedLevel>> made;
  {
    tw::ProgressBar bar("generating levels");
    made = makePacks(packs, seed, kThreads, [&](int done, int total) { bar.update(done, total); });
  }
  int status = 0;
  // The map yields the packs by rising number.
  for (const auto& [number, levels] : made) {
    std::string text;
    for (const RatedLevel& rated : levels) text += formatLevel(rated.level) + "\n";
    const std::filesystem::path file = out / packFileName(number);
    // A short pack is still written, but the exit status tells the caller that it is incomplete.
    if (static_cast<int>(levels.size()) != kLevelsPerPack) {
      std::cerr << tool << ": pack " << number << " has only " << levels.size() << " levels\n";
      status = 1;
    }
    if (!writeWholeFile(file, text)) {
      std::cerr << tool << ": cannot write " << file.string() << "\n";
      status = 1;
      continue;
    }
    std::cout << "wrote " << file.string() << ": " << levels.size() << " levels, difficulty "
              << levels.front().difficulty << " to " << levels.back().difficulty << "\n";
  }
  return status;
}

int checkLevels(const std::vector<std::string>& args) {
  constexpr std::string_view tool = "check-levels";
  std::vector<std::string> files;
  for (const std::string& word : args) {
    if (word == "--help" || word == "-h") {
      std::cout << kCheckUsage;
      return 0;
    }
    // A lone "-" passes as a file name, not as an option.
    if (word.starts_with("-") && word != "-") return usageError(tool, "unknown option '" + word + "'");
    files.push_back(word);
  }
  if (files.empty()) return usageError(tool, "no level files given");

  int status = 0;
  int levels = 0;
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    // On some platforms opening a folder as a stream succeeds, so folders are ruled out
    // separately.
    if (!in.is_open() || std::filesystem::is_directory(file)) {
      std::cout << file << ": cannot be read\n";
      status = 1;
      continue;
    }
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const TextCheck check = checkLevelText(contents);
    for (const LineProblem& problem : check.problems)
      std::cout << file << ":" << problem.line << ": " << problem.reason << "\n";
    // An empty file has no problem lines, so it needs its own test to count as a failure.
    if (check.levels == 0) std::cout << file << ": no levels\n";
    if (check.levels == 0 || !check.problems.empty()) {
      status = 1;
      continue;
    }
    std::cout << summaryLine(file, check) << "\n";
    levels += check.levels;
  }
  // Status 0 means that each file was clean, so the total covers all of them. For a single file it
  // would only repeat the summary.
  if (status == 0 && files.size() > 1) {
    std::cout << levels << " levels in " << files.size() << " files, each with one solution\n";
  }
  return status;
}

}  // namespace

// These names must match the ones runContentTool dispatches on; a name added only here would end
// in its "unknown content tool" error.
bool isContentTool(std::string_view name) {
  return name == "make-levels" || name == "check-levels";
}

int runContentTool(std::string_view name, const std::vector<std::string>& args) {
  if (name == "make-levels") return makeLevels(args);
  if (name == "check-levels") return checkLevels(args);
  std::cerr << "unknown content tool '" << name << "'\n";
  return 2;
}

}  // namespace content
