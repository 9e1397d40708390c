// Level generation: a dead end chosen first, holes added around it, and the start picked from the
// covering-path counts of a search that runs backwards from the end.
#include "rules/generator.h"

#include <algorithm>
#include <unordered_set>

#include "rules/pool.h"
#include "rules/solver.h"

namespace tw::content {

namespace {

// Attempts run in fixed batches so that which attempt's result is taken never depends on timing.
constexpr int kBatch = 1024;

}  // namespace

int randomCellOf(CellMask mask, Rng& rng) {
  int pick = rng.below(popcount(mask));
  for (; pick > 0; --pick) mask &= mask - 1;
  return lowestCell(mask);
}

// Starts with exactly one covering path. Every covering path has each dead end (a cell with one
// neighbour) at one of its ends, so counting the paths that leave a dead end, by where they stop,
// gives each start's solution count at once.
CellMask uniqueStarts(const BoardShape& shape, int pathCap) {
  const EndCounts counts = countPathsByEnd(shape.side, shape.cells, shape.deadEnd, pathCap);
  if (counts.total == 0 || counts.capped) return 0;
  CellMask starts = 0;
  for (int cell = 0; cell < shape.side * shape.side; ++cell) {
    if (counts.byEnd[cell] == 1) starts |= bit(cell);
  }
  if (counts.total == 1) starts |= bit(shape.deadEnd);
  return starts;
}

std::optional<RatedLevel> rateStart(const BoardShape& shape, int start, std::uint64_t difficultyBudget) {
  SolveResult solved = solve(shape.side, shape.cells, start, 2);
  if (solved.solutions != 1) return std::nullopt;
  RatedLevel rated;
  rated.level = Level{shape.side, shape.cells, std::move(solved.paths.front())};
  rated.difficulty = levelDifficulty(rated.level, difficultyBudget);
  if (rated.difficulty < 0) return std::nullopt;
  rated.key = canonicalKey(rated.level);
  return rated;
}

bool spansBoard(int side, CellMask cells) {
  bool allRows = true, allColumns = true;
  for (int i = 0; i < side; ++i) {
    bool row = false, col = false;
    for (int j = 0; j < side; ++j) {
      row |= (cells & bit(i * side + j)) != 0;
      col |= (cells & bit(j * side + i)) != 0;
    }
    allRows &= row;
    allColumns &= col;
  }
  return allRows || allColumns;
}

int levelDifficulty(const Level& level, std::uint64_t nodeBudget) {
  if (level.path.empty()) return -1;
  const std::uint64_t nodes = localSearchNodes(level.n, level.cells, level.path.front(), nodeBudget);
  if (nodes > nodeBudget) return -1;
  return static_cast<int>(nodes);
}

std::optional<BoardShape> pickShape(int side, int extraHoles, Rng& rng) {
  const BoardMasks& g = BoardMasks::of(side);
  CellMask cells = g.all;
  // The end: a cell left with one neighbour, the one the path arrives from.
  const int end = rng.below(side * side);
  const int before = randomCellOf(g.neighbours[end], rng);
  cells &= ~(g.neighbours[end] & ~bit(before));
  for (int i = 0; i < extraHoles; ++i) {
    const CellMask choices = cells & ~bit(end) & ~bit(before);
    if (choices == 0) return std::nullopt;
    cells &= ~bit(randomCellOf(choices, rng));
  }
  if (!spansBoard(side, cells) || 2 * popcount(cells) <= side * side) return std::nullopt;
  return BoardShape{side, cells, end};
}

std::optional<RatedLevel> finishShape(const BoardShape& shape, Rng& rng, std::uint64_t difficultyBudget) {
  const CellMask starts = uniqueStarts(shape);
  if (starts == 0) return std::nullopt;
  return rateStart(shape, randomCellOf(starts, rng), difficultyBudget);
}

std::optional<RatedLevel> tryMakeLevel(int side, int extraHoles, Rng& rng) {
  const std::optional<BoardShape> shape = pickShape(side, extraHoles, rng);
  if (!shape) return std::nullopt;
  return finishShape(*shape, rng);
}

std::vector<RatedLevel> generatePool(const PoolSpec& spec, std::uint64_t seed, int threads,
                                     const std::function<void(int)>& progress) {
  std::vector<RatedLevel> pool;
  std::unordered_set<std::string> seen;
  std::vector<std::optional<RatedLevel>> batch(kBatch);
  // A pack can take hundreds of batches of quick attempts: the threads are started once for all of them.
  WorkerPool workers(std::min(threads, kBatch));
  for (int first = 0; first < spec.maxAttempts && static_cast<int>(pool.size()) < spec.size; first += kBatch) {
    workers.run(kBatch, [&](int i) {
      Rng rng(mixSeed(seed, static_cast<std::uint64_t>(first + i)));
      const int holes = spec.minExtraHoles + rng.below(spec.maxExtraHoles - spec.minExtraHoles + 1);
      batch[i] = tryMakeLevel(spec.side, holes, rng);
    });

    for (auto& result : batch) {
      if (!result || static_cast<int>(pool.size()) >= spec.size) continue;
      if (seen.insert(result->key).second) pool.push_back(std::move(*result));
    }
    if (progress) progress(static_cast<int>(pool.size()));
  }
  std::sort(pool.begin(), pool.end(), easierThan);
  return pool;
}

bool easierThan(const RatedLevel& a, const RatedLevel& b) {
  if (a.difficulty != b.difficulty) return a.difficulty < b.difficulty;
  const int cellsA = popcount(a.level.cells), cellsB = popcount(b.level.cells);
  if (cellsA != cellsB) return cellsA < cellsB;
  return a.key < b.key;
}

}  // namespace tw::content
