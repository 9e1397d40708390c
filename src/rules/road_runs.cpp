// The road batch runs, a bounded piece a step.
#include "rules/road_runs.h"

#include <algorithm>

#include "rules/pool.h"
#include "rules/road_convert.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"

namespace tw::road {

namespace {

// Each run advances in bounded pieces: one advance() call does one piece and returns false while
// work remains, or true once the run has ended, finished or failed. Constructors set total_, and
// done_ both picks the next piece and measures progress, so it moves only when a piece is
// complete. Text comes from the path generator or the loader, is converted or scanned, and what a
// run writes leaves through append. An append that returns false ends the run on the spot, before
// any closing log line.
int lineCount(std::string_view text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::string recordsText(const std::vector<LevelRecord>& records) {
  std::string text;
  for (const LevelRecord& r : records) text += batchRecordText(r);
  return text;
}

}  // namespace

RawPathsRun::RawPathsRun(int n, RunSinks sinks, int maxRoads) : Stepper(std::move(sinks)), n_(n), maxRoads_(maxRoads) {
  total_ = n * n;
}

bool RawPathsRun::advance() {
  // The closing line takes a step of its own: a 4x4 board uses 16 steps for cells 0 to 15 and a
  // 17th that logs it.
  if (done_ == total_) {
    log("Done");
    return true;
  }
  const int j = done_;
  // Cleared before the work, so that a failed append leaves fileLines() at 0 instead of the count
  // of an earlier cell.
  fileLines_ = 0;
  log(startPointLogLine(n_, j));
  const std::string text = rawPathsFrom(n_, j, maxRoads_);
  // Every road is n * n characters and a newline, so on 4x4 a text of 51 characters holds 51 / 17
  // = 3 roads.
  const int roads = static_cast<int>(text.size() / static_cast<std::size_t>(n_ * n_ + 1));  // a line a road
  if (!append(rawPathFileName(n_, j), text, roads)) return true;
  fileLines_ = roads;
  ++done_;
  return false;
}

PipelineRawRun::PipelineRawRun(int n, RunSinks sinks, int maxRoads)
    : Stepper(std::move(sinks)), n_(n), maxRoads_(maxRoads) {
  total_ = n * n;
}

bool PipelineRawRun::advance() {
  if (done_ < total_) {
    log(startPointLogLine(n_, done_));
    texts_.push_back(rawPathsFrom(n_, done_, maxRoads_));
    ++done_;
    return false;
  }
  // These views point into texts_, which must not change until the merge is done.
  std::vector<std::vector<std::string_view>> roads;
  std::size_t most = 0;
  for (const std::string& text : texts_) {
    roads.push_back(textLines(text));
    most = std::max(most, roads.back().size());
  }
  std::string text;
  // Round k takes road k of every cell that still has one: roads a1 a2 a3 and b1 come out as a1 b1
  // a2 a3.
  for (std::size_t k = 0; k < most; ++k) {
    for (const auto& lines : roads) {
      if (k < lines.size()) text.append(lines[k]).push_back('\n');
    }
  }
  if (append(std::string(kPipeLineRawLevels) + ".txt", text, lineCount(text))) log("Done");
  return true;
}

Convert6x6Run::Convert6x6Run(ResourceLoader load, Convert6x6Options options, RunSinks sinks)
    : Stepper(std::move(sinks)), load_(std::move(load)), options_(std::move(options)) {
  // An empty list means every start cell, 0 to 35 for dimension 6. It must be filled before total_
  // is taken from its size.
  if (options_.resources.empty()) {
    for (int s = 0; s < options_.dimension * options_.dimension; ++s) options_.resources.push_back(s);
  }
  total_ = static_cast<int>(options_.resources.size());
}

bool Convert6x6Run::load() {
  for (int s : options_.resources) {
    std::optional<std::string> text = load_(rawResourceName(options_.dimension, s));
    if (!text) {
      fail("raw resource " + rawResourceName(options_.dimension, s) + " is missing");
      return false;
    }
    texts_.emplace_back(s, std::move(*text));
  }
  loaded_ = true;
  return true;
}

bool Convert6x6Run::advance() {
  // The negation turns a successful load into "more to do" and a failed one into "run ended".
  if (!loaded_) return !load();
  if (done_ == total_) {
    log("Done!!");
    return true;
  }
  // Each resource has its own random stream, so converting several at once gives what one at a time gives.
  const int first = done_;
  // At least one job even for a thread count of 0 or less, and no more than remain: 36 resources
  // on 8 threads go as four groups of 8 and one of 4.
  const int count = std::min(std::max(1, options_.threads), total_ - first);
  const LevelRules rules = convert6x6Rules(options_.dimension);
  std::vector<ResourceRun> runs(count);
  // Each job writes only its own runs[i] and draws from its own Random. Logging and appending wait
  // for the loop below, which keeps the output in resource order whichever job ends first.
  runJobs(count, count, [&](int i) {
    const auto& [s, text] = texts_[first + i];
    Random random = resourceRandom(options_.seed, s);
    runs[i] = convertResource(rawResourceName(options_.dimension, s), text, rules, random);
  });
  for (int i = 0; i < count; ++i) {
    for (const std::string& problem : runs[i].problems) log(problem);
    report_.problems.insert(report_.problems.end(), runs[i].problems.begin(), runs[i].problems.end());
    const int s = texts_[first + i].first;
    // A resource without kept records appends nothing but still counts as done.
    if (!runs[i].records.empty() && !append(levelFileName(options_.dimension, s), recordsText(runs[i].records),
                                            static_cast<int>(runs[i].records.size())))
      return true;
    // Swapping with a temporary gives up the text's buffer, which clear() need not do, so
    // converted resources stop holding memory.
    std::string().swap(texts_[first + i].second);
    ++done_;
  }
  return false;
}

Convert4x4Run::Convert4x4Run(ResourceLoader load, std::uint64_t seed, RunSinks sinks)
    : Stepper(std::move(sinks)), load_(std::move(load)), random_(seed) {
  total_ = 100;
}

bool Convert4x4Run::advance() {
  constexpr int kLinesAStep = 10;
  const std::string name(kPipeLineRawLevels);
  if (!loaded_) {
    std::optional<std::string> text = load_(name);
    if (!text) {
      fail("raw resource " + name + " is missing");
      return true;
    }
    text_ = std::move(*text);
    // lines_ holds views into text_, so text_ is stored first and must stay unchanged for the rest
    // of the run.
    lines_ = textLines(text_);
    if (lines_.size() < static_cast<std::size_t>(total_)) {
      fail(name + " has " + std::to_string(lines_.size()) + " lines; the 4x4 converter needs 100");
      return true;
    }
    for (int i = 0; i < total_; ++i) {
      if (lines_[i].empty()) {
        fail(name + " line " + std::to_string(i + 1) + " is empty; the 4x4 converter needs 100 raw paths");
        return true;
      }
    }
    loaded_ = true;
    return false;
  }
  if (done_ == total_) {
    if (append(std::string(kConvert4x4File), recordsText(records_), static_cast<int>(records_.size()))) log("Done!!");
    return true;
  }
  const LevelRules rules = convert4x4Rules();
  // done_ advances in the loop header, so the lines left by `continue` count as progress too.
  for (const int end = std::min(total_, done_ + kLinesAStep); done_ < end; ++done_) {
    const std::size_t i = static_cast<std::size_t>(done_);
    log("Level " + std::to_string(i + 1));
    std::string why = rawLineProblem(lines_[i], rules.dimension);
    LevelResult level;
    // All lines draw from one random_, so each result depends on the lines converted before it. A
    // line with a problem draws nothing here.
    if (why.empty()) level = convertLevel(lines_[i], rules, random_);
    if (why.empty() && level.verdict == LevelVerdict::NoSlide) why = "no slide can be made";
    if (!why.empty()) {
      report_.problems.push_back(skippedLine(name, i, why));
      log(report_.problems.back());
      continue;
    }
    // NoSlide was reported above; any other verdict but Kept drops the line without a problem
    // entry.
    if (level.verdict != LevelVerdict::Kept) continue;
    level.record.number = static_cast<int>(i) + 1;
    records_.push_back(std::move(level.record));
  }
  return false;
}

ScanRecordsRun::ScanRecordsRun(ResourceLoader load, RunSinks sinks)
    : Stepper(std::move(sinks)), load_(std::move(load)), names_(levelCollectionNames()) {
  total_ = static_cast<int>(names_.size());
}

bool ScanRecordsRun::advance() {
  const std::string& name = names_[done_];
  const std::optional<std::string> text = load_(name);
  ScanResult one;
  if (text) {
    one = scanCollection(name, *text);
    ++report_.written;
  } else {
    one.problems.push_back(name + " is missing");
    one.log.push_back(one.problems.back());
  }
  for (const std::string& line : one.log) log(line);
  report_.problems.insert(report_.problems.end(), one.problems.begin(), one.problems.end());
  // No separate closing step here: the call that scans the last collection also ends the run.
  return ++done_ == total_;
}

}  // namespace tw::road
