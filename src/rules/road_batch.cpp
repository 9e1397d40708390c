// The two batch converters over raw resources.
#include "rules/road_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "rules/rng.h"
#include "rules/road_convert.h"
#include "rules/road_shuffle.h"

namespace tw::road {

namespace {

std::string skipped(std::string_view resource, std::size_t index, std::string_view why) {
  return std::string(resource) + " line " + std::to_string(index + 1) + ": " + std::string(why) + "; skipped";
}

std::string recordsText(const std::vector<LevelRecord>& records) {
  std::string text;
  for (const LevelRecord& r : records) text += batchRecordText(r);
  return text;
}

// Converts the resources in `texts` with their own random streams on up to `threads` threads, reporting
// progress on the calling thread.
std::vector<ResourceRun> convertAll(const std::vector<std::pair<int, std::string>>& texts,
                                    const Convert6x6Options& options) {
  const LevelRules rules = convert6x6Rules(options.dimension);
  const int total = static_cast<int>(texts.size());
  std::vector<ResourceRun> runs(texts.size());
  auto convertOne = [&](int i) {
    const auto& [s, text] = texts[i];
    Random random = resourceRandom(options.seed, s);
    runs[i] = convertResource(rawResourceName(options.dimension, s), text, rules, random);
  };
  const int workers = std::max(1, std::min(options.threads, total));
  if (workers == 1) {
    for (int i = 0; i < total; ++i) {
      convertOne(i);
      if (options.progress) options.progress(i + 1, total);
    }
    return runs;
  }
  std::atomic<int> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  int done = 0;
  std::vector<std::jthread> pool;
  for (int t = 0; t < workers; ++t) {
    pool.emplace_back([&] {
      for (int i; (i = next++) < total;) {
        convertOne(i);
        std::lock_guard lock(mutex);
        ++done;
        changed.notify_all();
      }
    });
  }
  std::unique_lock lock(mutex);
  for (int reported = 0; reported < total;) {
    changed.wait(lock, [&] { return done > reported; });
    reported = done;
    lock.unlock();
    if (options.progress) options.progress(reported, total);
    lock.lock();
  }
  return runs;
}

}  // namespace

LevelRules convert6x6Rules(int dimension) { return {dimension, 0, 0, false, 5, true}; }

LevelRules convert4x4Rules() { return {4, 1, 1, true, 2, false}; }

LevelResult convertLevel(std::string_view raw, const LevelRules& rules, Random& random) {
  const Grid g = Grid::square(rules.dimension);
  PreparedLevel prepared = prepareLevel(raw, g, rules.emptyCells, random);
  SlidePuzzle puzzle(g, prepared.answer, std::move(prepared.original));
  while (puzzle.randomMove(random, rules.slack)) {
  }
  LevelResult out;
  const int fixed = puzzle.moveCount() ? puzzle.changeSomeObjectsToFixed(rules.fixBlanks) : 0;
  out.verdict = !puzzle.moveCount()     ? LevelVerdict::NoSlide
                : fixed > rules.maxFixed ? LevelVerdict::TooManyFixed
                                         : LevelVerdict::Kept;
  out.record = {0,
                puzzle.moveCount(),
                rules.countsInHeader ? prepared.roadLength : -1,
                rules.countsInHeader ? fixed : -1,
                puzzle.levelData(),
                std::move(prepared.answer),
                puzzle.sliderLevelSolution(),
                std::string(raw)};
  return out;
}

ResourceRun convertResource(std::string_view resource, std::string_view text, const LevelRules& rules,
                            Random& random) {
  ResourceRun run;
  const std::vector<std::string_view> lines = resourceLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (std::string why = rawLineProblem(lines[i], rules.dimension); !why.empty()) {
      run.problems.push_back(skipped(resource, i, why));
      continue;
    }
    LevelResult level = convertLevel(lines[i], rules, random);
    if (level.verdict == LevelVerdict::NoSlide) run.problems.push_back(skipped(resource, i, "no slide can be made"));
    if (level.verdict != LevelVerdict::Kept) continue;
    level.record.number = static_cast<int>(run.records.size()) + 1;
    run.records.push_back(std::move(level.record));
  }
  return run;
}

std::string rawResourceName(int dimension, int s) {
  const std::string n = std::to_string(dimension);
  return "RawLevels_" + n + "x" + n + "_S" + std::to_string(s);
}

std::string levelFileName(int dimension, int s) {
  const std::string n = std::to_string(dimension);
  return "Levels_" + n + "x" + n + "_S" + std::to_string(s) + ".txt";
}

Random resourceRandom(std::uint64_t seed, int s) {
  return Random(content::mixSeed(seed, static_cast<std::uint64_t>(s)));
}

BatchOutput runConvert6x6(const ResourceLoader& load, const Convert6x6Options& options) {
  BatchOutput out;
  std::vector<int> numbers = options.resources;
  if (numbers.empty()) {
    for (int s = 0; s < options.dimension * options.dimension; ++s) numbers.push_back(s);
  }
  std::vector<std::pair<int, std::string>> texts;
  for (int s : numbers) {
    std::optional<std::string> text = load(rawResourceName(options.dimension, s));
    if (!text) {
      out.error = "raw resource " + rawResourceName(options.dimension, s) + " is missing";
      return out;
    }
    texts.emplace_back(s, std::move(*text));
  }
  const std::vector<ResourceRun> runs = convertAll(texts, options);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].records.empty())
      out.files.push_back({levelFileName(options.dimension, texts[i].first), recordsText(runs[i].records)});
    out.levels += static_cast<int>(runs[i].records.size());
    out.log.insert(out.log.end(), runs[i].problems.begin(), runs[i].problems.end());
    out.problems.insert(out.problems.end(), runs[i].problems.begin(), runs[i].problems.end());
  }
  out.log.push_back("Done!!");
  return out;
}

BatchOutput runConvert4x4(const ResourceLoader& load, Random& random) {
  constexpr std::size_t kLines = 100;
  const std::string name(kPipeLineRawLevels);
  BatchOutput out;
  const std::optional<std::string> text = load(name);
  if (!text) {
    out.error = "raw resource " + name + " is missing";
    return out;
  }
  const std::vector<std::string_view> lines = resourceLines(*text);
  if (lines.size() < kLines) {
    out.error = name + " has " + std::to_string(lines.size()) + " lines; the 4x4 converter needs 100";
    return out;
  }
  for (std::size_t i = 0; i < kLines; ++i) {
    if (lines[i].empty()) {
      out.error = name + " line " + std::to_string(i + 1) + " is empty; the 4x4 converter needs 100 raw paths";
      return out;
    }
  }
  const LevelRules rules = convert4x4Rules();
  std::vector<LevelRecord> records;
  for (std::size_t i = 0; i < kLines; ++i) {
    out.log.push_back("Level " + std::to_string(i + 1));
    std::string why = rawLineProblem(lines[i], rules.dimension);
    LevelResult level;
    if (why.empty()) level = convertLevel(lines[i], rules, random);
    if (why.empty() && level.verdict == LevelVerdict::NoSlide) why = "no slide can be made";
    if (!why.empty()) {
      out.problems.push_back(skipped(name, i, why));
      out.log.push_back(out.problems.back());
      continue;
    }
    if (level.verdict != LevelVerdict::Kept) continue;
    level.record.number = static_cast<int>(i) + 1;
    records.push_back(std::move(level.record));
  }
  if (!records.empty()) out.files.push_back({std::string(kConvert4x4File), recordsText(records)});
  out.levels = static_cast<int>(records.size());
  out.log.push_back("Done!!");
  return out;
}

}  // namespace tw::road
