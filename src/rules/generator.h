// Random one-stroke levels with exactly one solution, and pools of distinct ones rated by difficulty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/level.h"
#include "rules/random.h"

namespace tw::content {

struct RatedLevel {
  Level level;
  int difficulty = 0;
  std::string key;  // canonicalKey(level): equal for a level's rotations, reflections and shifted copies
};

// The search effort of a player-like depth-first solver: the partial paths from the start that pass the
// checks a player sees at a glance (no stranded cell, at most one cell left with a single way in), over
// the whole search tree. A level where every wrong move shows at once scores its cell count. It does not
// depend on the order moves are tried, nor on the board's orientation. -1 past `nodeBudget`.
int levelDifficulty(const Level& level, std::uint64_t nodeBudget = 50'000'000);

// What one pool draws from.
struct PoolSpec {
  int side = 0;
  int minExtraHoles = 0;  // holes beyond those that make the end a dead end
  int maxExtraHoles = 0;
  int size = 0;         // distinct levels wanted
  int maxAttempts = 0;  // the pool may stay smaller when this many attempts do not find enough
};

// A board spans its full width or its full height; otherwise it is a smaller board in disguise.
bool spansBoard(int side, CellMask cells);

// A board before its start is chosen: its cells and the dead end every covering path has at one end.
struct BoardShape {
  int side = 0;
  CellMask cells = 0;
  int deadEnd = 0;
};

// The quick half of an attempt: picks the end and makes it a dead end, then adds `extraHoles` random holes.
// Boards span their full width or height and more than half of them are cells; none when the draw fails that.
std::optional<BoardShape> pickShape(int side, int extraHoles, Rng& rng);

// The starts from which exactly one path covers the shape; none (0) when the shape has more than `pathCap`
// covering paths from its dead end (too open to be unique).
CellMask uniqueStarts(const BoardShape& shape, int pathCap = 1000);

// The level of the shape from one of its unique starts, rated; none when the start has another covering path
// or the difficulty passes the budget.
std::optional<RatedLevel> rateStart(const BoardShape& shape, int start, std::uint64_t difficultyBudget = 50'000'000);

// One cell of a non-empty mask, uniformly.
int randomCellOf(CellMask mask, Rng& rng);

// The slow half: keeps a random unique start and rates the level. None when no start has one covering path,
// or when the level's difficulty passes `difficultyBudget`.
std::optional<RatedLevel> finishShape(const BoardShape& shape, Rng& rng, std::uint64_t difficultyBudget = 50'000'000);

// One attempt: pickShape, then finishShape with the same random source.
std::optional<RatedLevel> tryMakeLevel(int side, int extraHoles, Rng& rng);

// Distinct levels (also under rotation, reflection and shift), sorted by rising difficulty. The result
// depends only on the pool settings and the seed: attempts are numbered and their results taken in order,
// whatever the number of threads. `progress(found)` is called from the calling thread.
std::vector<RatedLevel> generatePool(const PoolSpec& spec, std::uint64_t seed, int threads,
                                     const std::function<void(int)>& progress = {});

// Orders levels by difficulty, then cell count, then text: the order packs use.
bool easierThan(const RatedLevel& a, const RatedLevel& b);

}  // namespace tw::content
