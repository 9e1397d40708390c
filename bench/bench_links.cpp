// Link solver speed per board size: the first solution of random filled boards from 5x5 to 15x15 (lines
// that never touch themselves, about N+1 pairs) and of 15x15 boards with 16 pairs, full counts (uniqueness
// proofs) up to 10x10, and the proofs of the shipped 9x9 collection. Each benchmark also reports its
// slowest board in milliseconds (worst_ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "rules/random.h"
#include "rules/link_board.h"
#include "rules/link_generator.h"
#include "rules/link_levels.h"
#include "rules/link_solver.h"
#include "rules/text_lines.h"

namespace {

constexpr int kBoardsPerSize = 12;

// Puzzles of random fillings of one size with minPairs to maxPairs pairs, the same on every run.
std::vector<std::string> randomPuzzles(int side, int minPairs, int maxPairs, std::size_t count) {
  std::vector<std::string> puzzles;
  tw::link::BoardSpec spec;
  spec.side = side;
  spec.minPairs = minPairs;
  spec.maxPairs = maxPairs;
  for (std::uint64_t attempt = 0; puzzles.size() < count && attempt < 2'000'000; ++attempt) {
    tw::content::Rng rng(tw::content::mixSeed(77, attempt * 16 + static_cast<std::uint64_t>(side)));
    const auto solved = tw::link::randomFilling(spec, rng);
    if (!solved || !tw::link::linesTouchOnlyAlongThemselves(*solved)) continue;
    const int pairs = static_cast<int>(std::count_if(solved->begin(), solved->end(), tw::link::isUpper)) / 2;
    if (pairs >= spec.minPairs && pairs <= spec.maxPairs) puzzles.push_back(tw::link::puzzleOf(*solved));
  }
  return puzzles;
}

// About N+1 pairs per size.
const std::vector<std::string>& puzzlesOfSize(int side) {
  static std::map<int, std::vector<std::string>> cache;
  auto& puzzles = cache[side];
  if (puzzles.empty()) puzzles = randomPuzzles(side, std::max(3, side - 1), std::min(16, side + 2), kBoardsPerSize);
  return puzzles;
}

std::vector<std::string> shippedNineByNine() {
  std::ifstream in(std::string(TROTTAWAY_SHIPPED_RESOURCES) + "/link/DunmereLevels9x9.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const auto lines = tw::textLines(text.str());
  std::vector<std::string> puzzles;
  for (int level = 1; level <= 120; ++level) {
    const int header = tw::link::findHeader(lines, level);
    if (header >= 0 && header + 1 < static_cast<int>(lines.size())) {
      puzzles.push_back(tw::link::puzzleOf(lines[header + 1]));
    }
  }
  return puzzles;
}

// Solves one puzzle per iteration, cycling through `puzzles`; reports the slowest one.
void cycle(benchmark::State& state, const std::vector<std::string>& puzzles, bool first) {
  if (puzzles.empty()) {
    state.SkipWithError("no boards");
    return;
  }
  std::size_t i = 0;
  double worst = 0;
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const tw::link::SolveResult result = tw::link::solveLinks(puzzles[i], first);
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    nodes += result.nodes;
    benchmark::DoNotOptimize(result.count);
    i = (i + 1) % puzzles.size();
  }
  state.counters["worst_ms"] = worst;
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_LinkFirstSolution(benchmark::State& state) {
  cycle(state, puzzlesOfSize(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_LinkFirstSolution)->DenseRange(5, 15)->Unit(benchmark::kMillisecond);

// The largest boards the solver takes with all 16 colours: 48 of them, so worst_ms is the slowest first
// solution among many.
void BM_LinkFirstSolution15x15With16Pairs(benchmark::State& state) {
  static const std::vector<std::string> puzzles = randomPuzzles(15, 16, 16, 48);
  cycle(state, puzzles, true);
}
BENCHMARK(BM_LinkFirstSolution15x15With16Pairs)->Iterations(48)->Unit(benchmark::kMillisecond);

void BM_LinkCountSolutions(benchmark::State& state) {
  cycle(state, puzzlesOfSize(static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_LinkCountSolutions)->DenseRange(5, 10)->Unit(benchmark::kMillisecond);

void BM_LinkProveShipped9x9(benchmark::State& state) {
  static const std::vector<std::string> puzzles = shippedNineByNine();
  cycle(state, puzzles, false);
}
BENCHMARK(BM_LinkProveShipped9x9)->Unit(benchmark::kMillisecond);

// The three shipped collections, as make-links writes them, on two threads.
void BM_LinkMakeCollections(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tw::link::makeLinkCollections(tw::link::kLinkSeed, 2));
}
BENCHMARK(BM_LinkMakeCollections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
