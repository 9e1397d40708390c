// Link solver speed per board size: the first solution of random filled boards from 5x5 to 15x15 (lines
// that never touch themselves, about N+1 pairs) and of 15x15 boards with 16 pairs, full counts (uniqueness
// proofs) up to 10x10, and the proofs of the shipped 9x9 collection. Each benchmark also reports its
// slowest board in milliseconds (worst_ms). The sweeps over 100 random 12x12 to 15x15 boards with 10 to 16
// pairs solve each board once at the tool's default state limit and count the boards over 50 ms
// (over_50ms) and those left undecided (undecided: "?" or "1+").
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
    worst = std::max(worst,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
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

// The state limit solve-links uses unless told otherwise.
constexpr std::uint64_t kToolStateLimit = 1'000'000;

enum class Kind { Apart, Touching, Dots };

// 100 boards of 12x12 to 15x15 with 10 to 16 pairs, the same on every run: the puzzles of random fillings
// whose lines never touch themselves (Apart) or do somewhere (Touching), or dots at random cells (Dots:
// mostly no filling).
std::vector<std::string> sweepBoards(Kind kind) {
  std::vector<std::string> boards;
  for (std::uint64_t attempt = 0; boards.size() < 100; ++attempt) {
    tw::content::Rng rng(tw::content::mixSeed(5150, attempt));
    const int side = 12 + static_cast<int>(attempt % 4);
    const int pairs = 10 + rng.below(7);
    if (kind == Kind::Dots) {
      std::string puzzle(static_cast<std::size_t>(side * side), tw::link::kEmpty);
      for (int dot = 0; dot < 2 * pairs; ++dot) {
        int cell;
        do cell = rng.below(side * side);
        while (puzzle[static_cast<std::size_t>(cell)] != tw::link::kEmpty);
        puzzle[static_cast<std::size_t>(cell)] = static_cast<char>('A' + dot / 2);
      }
      boards.push_back(puzzle);
      continue;
    }
    tw::link::BoardSpec spec;
    spec.side = side;
    spec.minPairs = spec.maxPairs = pairs;
    spec.mayTouch = kind == Kind::Touching;
    const auto solved = tw::link::randomFilling(spec, rng);
    if (solved && tw::link::linesTouchOnlyAlongThemselves(*solved) == (kind == Kind::Apart)) {
      boards.push_back(tw::link::puzzleOf(*solved));
    }
  }
  return boards;
}

// Solves each board once at the tool's state limit; reports the slowest, the boards over 50 ms and those
// the limit left undecided.
void sweep(benchmark::State& state, const std::vector<std::string>& boards, bool first) {
  tw::link::SolveOptions options;
  options.stopAtFirst = first;
  options.nodeBudget = kToolStateLimit;
  double worst = 0, total = 0;
  int over = 0, undecided = 0;
  for (auto _ : state) {
    for (const std::string& board : boards) {
      const auto start = std::chrono::steady_clock::now();
      const tw::link::SolveResult result = tw::link::solveLinks(board, options);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, ms);
      total += ms;
      over += ms > 50;
      undecided += result.capped;
    }
  }
  state.counters["boards"] = static_cast<double>(boards.size());
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = total / static_cast<double>(boards.size());
  state.counters["over_50ms"] = over;
  state.counters["undecided"] = undecided;
}

void BM_LinkFirstSweepLinesApart(benchmark::State& state) { sweep(state, sweepBoards(Kind::Apart), true); }
BENCHMARK(BM_LinkFirstSweepLinesApart)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LinkFirstSweepLinesTouching(benchmark::State& state) { sweep(state, sweepBoards(Kind::Touching), true); }
BENCHMARK(BM_LinkFirstSweepLinesTouching)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LinkFirstSweepRandomDots(benchmark::State& state) { sweep(state, sweepBoards(Kind::Dots), true); }
BENCHMARK(BM_LinkFirstSweepRandomDots)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counts of boards whose uniqueness the line search alone cannot settle within 300,000 states (found among
// random fillings of 10x10 to 14x14), beside random fillings of 5x5 to 9x9.
const std::vector<std::string>& hardCountBoards() {
  static const std::vector<std::string> boards = [] {
    std::vector<std::string> found = {
        "###################A################D#######GF##C#######G#######E##E#B#######D##########C#A##BF#####",  // 10x10
        "##A#######CA#########B###F#E########H#C##D####H##I########I#G###########F####J##E###G##############BJD###################",  // 11x11
        "###########A#GF######################E##J#K#KJ#####HI#######A##I####F########ML##H###C#L#G#####B#######M####D########D###E#############C#######B",  // 12x12
        "######A#########E#####B##EF##A##########F##IH####CD###J############G#I#######J###K#####M####L##########LK#####CDBH###M########G#################",  // 12x12
        "####BA###########E#########L#####F########G#########E############G#############HI#K###F#D#########C#L#######B#D##C######H####A##I###########J#KJ",  // 12x12
        "JC#####C######J######K###########G#E#B######M#########H###MK############A#####F###L#B####IH#LF############A##DE######IG########D################",  // 12x12
        "############################F#######D#####EK###########K###CD#B###L#####L#############C##I###G####E##J###H###H##AF####I####G########J#############################BA#####",  // 13x13
        "#####################M#########H##JH#####FG#####I#####J####M######E#############C##G#######AL###F#########A######I####B###D########K#D#E#########C########K#B###L########",  // 13x13
    };
    for (int side = 5; side <= 9; ++side) {
      for (std::uint64_t attempt = 0, kept = 0; kept < 4; ++attempt) {
        tw::content::Rng rng(tw::content::mixSeed(313, attempt * 16 + static_cast<std::uint64_t>(side)));
        tw::link::BoardSpec spec;
        spec.side = side;
        spec.minPairs = std::max(2, side / 2);
        spec.maxPairs = side;
        if (const auto solved = tw::link::randomFilling(spec, rng))
          found.push_back(tw::link::puzzleOf(*solved)), ++kept;
      }
    }
    return found;
  }();
  return boards;
}

void BM_LinkCountHardBoards(benchmark::State& state) { sweep(state, hardCountBoards(), false); }
BENCHMARK(BM_LinkCountHardBoards)->Iterations(1)->Unit(benchmark::kMillisecond);

// The three shipped collections, as make-links writes them, on two threads.
void BM_LinkMakeCollections(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(tw::link::makeLinkCollections(tw::link::kLinkSeed, 2));
}
BENCHMARK(BM_LinkMakeCollections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
