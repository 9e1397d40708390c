// The link level generator: random boards of lines that the solver proves unique, rated by the solver's
// search effort, and the three shipped collections made from them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "rules/random.h"

namespace tw::link {

inline constexpr std::uint64_t kLinkSeed = 20250109;

// What boards of one pool look like.
struct BoardSpec {
  int side = 7;
  int minPairs = 1;
  int maxPairs = 16;
  int minLine = 3;              // cells of a line, dots included
  bool rowsNeedEmpty = false;   // every puzzle row holds an empty cell (the row form needs it)
  bool mayTouch = false;        // lines of the filling may touch themselves (randomFilling only)
  int maxAttempts = 4'000'000;  // a pool stays smaller when this many attempts do not fill it
};

// One generated board: the solved board string, its pair count and the solver's effort on its puzzle
// (the region analyses of its uniqueness proof).
struct RatedBoard {
  std::string solved;
  int pairs = 0;
  std::uint64_t effort = 0;
};

// The solved board of a random filling: lines that touch themselves nowhere but between neighbouring
// cells along the line (so no 2x2 block of one colour either) unless spec.mayTouch, each at least
// spec.minLine cells long.
// Nothing when the attempt fails.
std::optional<std::string> randomFilling(const BoardSpec& spec, content::Rng& rng);

// One attempt: a random filling kept when it meets `spec` and its puzzle has exactly one solution.
std::optional<RatedBoard> tryMakeBoard(const BoardSpec& spec, content::Rng& rng);

// True when no line of a solved board touches itself and no 2x2 block holds one colour.
bool linesTouchOnlyAlongThemselves(const std::string& solved);

// `count` distinct boards, sorted by rising effort (then fewer pairs, then text). Attempts are numbered
// and taken in order, so the result depends only on `spec`, the count and the seed, never on the
// number of threads. `progress(found)` is called from the calling thread.
std::vector<RatedBoard> generatePool(const BoardSpec& spec, int count, std::uint64_t seed, int threads,
                                     const std::function<void(int)>& progress = {});

// `count` boards spread evenly over a pool sorted by effort, keeping its order.
std::vector<RatedBoard> spreadPick(const std::vector<RatedBoard>& pool, int count);

// The texts of the three collections.
struct LinkCollections {
  std::string linkLevels;     // "LinkLevels": 50 levels in row form, 5x5 to 9x9
  std::string linkLevels7x7;  // "LinkLevels7x7": 120 solved 7x7 boards in line form
  std::string dunmere9x9;     // "DunmereLevels9x9": 120 solved 9x9 boards in line form
};
// `progress(done, total)` counts boards found over all the pools.
LinkCollections makeLinkCollections(std::uint64_t seed, int threads,
                                    const std::function<void(int, int)>& progress = {});

}  // namespace tw::link
