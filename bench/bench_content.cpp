// Level content speed: proving each shipped level unique, rating it, and generating whole packs.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "rules/generator.h"
#include "rules/packs.h"
#include "rules/solver.h"

namespace {

std::vector<tw::content::Level> shippedPack(int number) {
  std::ifstream in(std::string(TROTTAWAY_SHIPPED_RESOURCES) + "/levels/" + tw::content::packFileName(number));
  std::vector<tw::content::Level> levels;
  for (std::string line; std::getline(in, line);) {
    if (auto parsed = tw::content::parseLevel(line); parsed.level) levels.push_back(std::move(*parsed.level));
  }
  return levels;
}

// Runs `work` on one level per iteration, cycling through the shipped pack of the benchmark's argument.
template <class Work>
void cycleThroughPack(benchmark::State& state, Work work) {
  const std::vector<tw::content::Level> levels = shippedPack(static_cast<int>(state.range(0)));
  if (levels.empty()) {
    state.SkipWithError("pack file missing");
    return;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    work(levels[i]);
    i = (i + 1) % levels.size();
  }
  state.SetLabel(tw::content::packSpecs()[state.range(0) - 1].name);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// One uniqueness proof (count up to two) per iteration.
void BM_SolveLevel(benchmark::State& state) {
  cycleThroughPack(state,
                   [](const tw::content::Level& l) { benchmark::DoNotOptimize(tw::content::solve(l, 2).solutions); });
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// The difficulty measure per level.
void BM_RateLevel(benchmark::State& state) {
  cycleThroughPack(state,
                   [](const tw::content::Level& l) { benchmark::DoNotOptimize(tw::content::levelDifficulty(l)); });
}
BENCHMARK(BM_RateLevel)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

// A whole pack from the shipped seed on two threads, its pools included.
void BM_GeneratePack(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(tw::content::makePacks({number}, tw::content::kShippedSeed, 2));
  state.SetLabel(tw::content::packSpecs()[number - 1].name);
}
BENCHMARK(BM_GeneratePack)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

// All six packs, as make-levels writes them.
void BM_GenerateAllPacks(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(tw::content::makePacks({1, 2, 3, 4, 5, 6}, tw::content::kShippedSeed, 2));
}
BENCHMARK(BM_GenerateAllPacks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
