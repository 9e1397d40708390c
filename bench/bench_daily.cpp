// Generated levels: the time from a date or an endless number to a level proven unique, per board size, against
// the packs' checker proving the same levels (the part of the work a shipped level needs too).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/checker.h"
#include "rules/daily_levels.h"
#include "rules/packs.h"

namespace {

using namespace tw::content;

std::vector<std::string> shippedTexts() {
  std::vector<std::string> texts;
  for (int pack = 1; pack <= tw::kPackCount; ++pack) {
    std::ifstream in(std::string(TROTTAWAY_SHIPPED_RESOURCES) + "/levels/" + packFileName(pack));
    std::stringstream text;
    text << in.rdbuf();
    texts.push_back(text.str());
  }
  return texts;
}

const ShippedLevels& shipped() {
  static const ShippedLevels levels = [] {
    const std::vector<std::string> texts = shippedTexts();
    return ShippedLevels::fromTexts({texts.begin(), texts.end()});
  }();
  return levels;
}

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Makes one level per iteration (`make(i)`), then proves each again with the checker: the worst time to a ready
// level (the mean is the benchmark's own time), the checker's mean on the same levels, and how many times that
// the mean is.
template <class Make>
void timeLevels(benchmark::State& state, int count, Make make) {
  shipped();
  std::vector<std::string> made;
  double worst = 0, total = 0;
  int i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::optional<RatedLevel> level = make(i++ % count);
    const double took = millisecondsSince(start);
    worst = std::max(worst, took);
    total += took;
    if (!level) {
      state.SkipWithError("no level");
      return;
    }
    made.push_back(formatLevel(level->level));
  }
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& line : made) benchmark::DoNotOptimize(checkLevelLine(line, true));
  const double proof = millisecondsSince(start) / static_cast<double>(made.size());
  state.counters["worst_ms"] = worst;
  state.counters["proof_us"] = proof * 1000;
  state.counters["x_proof"] = total / static_cast<double>(made.size()) / proof;
}

// The level of each date of 2027 whose board has the argument's side (4x4 Monday and Tuesday, 5x5 midweek,
// 6x6 at the weekend).
void BM_DailyLevel(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  std::vector<tw::CalendarDate> dates;
  const std::int64_t first = tw::daysSinceEpoch({2027, 1, 1});
  for (std::int64_t days = first; days < first + 365; ++days) {
    const tw::CalendarDate date = tw::dateFromDays(days);
    if (dailyBand(tw::weekday(date)).side == side) dates.push_back(date);
  }
  timeLevels(state, static_cast<int>(dates.size()), [&](int i) { return dailyLevel(dates[i], shipped()); });
  state.SetLabel(std::to_string(side) + "x" + std::to_string(side) + ", dates of 2027");
}
BENCHMARK(BM_DailyLevel)->Arg(4)->Arg(5)->Arg(6)->Iterations(104)->Unit(benchmark::kMillisecond);

// Endless levels 301 to 400 of each pack.
void BM_EndlessLevel(benchmark::State& state) {
  const int pack = static_cast<int>(state.range(0));
  timeLevels(state, 100, [&](int i) { return endlessLevel(pack, kFirstEndlessLevel + i, shipped()); });
  state.SetLabel(packSpecs()[pack - 1].name);
}
BENCHMARK(BM_EndlessLevel)->DenseRange(1, 6)->Iterations(100)->Unit(benchmark::kMillisecond);

// The shipped levels' keys, built once before the first generated level.
void BM_ShippedLevels(benchmark::State& state) {
  const std::vector<std::string> texts = shippedTexts();
  for (auto _ : state) benchmark::DoNotOptimize(ShippedLevels::fromTexts({texts.begin(), texts.end()}).size());
}
BENCHMARK(BM_ShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
