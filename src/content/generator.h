// Random one-stroke levels with exactly one solution, and pools of distinct ones rated by difficulty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/level.h"
#include "content/rng.h"

namespace content {

struct RatedLevel {
  Level level;
  int difficulty = 0;
  std::string key;  // canonicalKey(level): equal for a level and its rotations and reflections
};

// Wrong partial paths a player can draw from the start before a stranded cell or a second dead end
// shows: the size of the search tree under those two local checks, less the solution's own cells.
// It does not depend on the order moves are tried, nor on the board's orientation. -1 when the count
// passes `nodeBudget`.
int levelDifficulty(const Level& level, std::uint64_t nodeBudget = 50'000'000);

// What one pool draws from: side n, extra holes beyond those that make the end a dead end.
struct PoolSpec {
  int side = 0;
  int minExtraHoles = 0;
  int maxExtraHoles = 0;
  int size = 0;         // distinct levels wanted
  int maxAttempts = 0;  // the pool may stay smaller when this many attempts do not find enough
};

// One attempt: picks the end and makes it a dead end, adds `extraHoles` random holes, and keeps a start
// from which exactly one path covers the board. The cells span the board's full width or
// height and fill more than half of it.
std::optional<RatedLevel> tryMakeLevel(int side, int extraHoles, Rng& rng);

// Distinct levels (also under rotation and reflection), sorted by rising difficulty. The result depends
// only on the spec and the seed: attempts are numbered and their results taken in order, whatever the
// number of threads. `progress(found)` is called from the calling thread.
std::vector<RatedLevel> generatePool(const PoolSpec& spec, std::uint64_t seed, int threads,
                                     const std::function<void(int)>& progress = {});

// Orders levels by difficulty, then cell count, then text: the order packs use.
bool easierThan(const RatedLevel& a, const RatedLevel& b);

}  // namespace content
