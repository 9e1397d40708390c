// The six shipped packs: which boards each draws from its size's pool, and how a pack is put together.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "rules/basics.h"
#include "rules/generator.h"

namespace tw::content {

using tw::kLevelsPerPack;
using tw::kPackCount;
constexpr std::uint64_t kShippedSeed = 20240611;

// `count` levels spread evenly over the slice [from, to) of a pool sorted by difficulty (0 = easiest,
// 1 = past the hardest). A count of 0 fills the pack up to its size.
struct PackSegment {
  int side = 0;
  int count = 0;
  double from = 0;
  double to = 1;
};

struct PackSpec {
  int number = 0;    // 1 Practice ... 6 Extreme
  std::string name;  // "Practice"
  std::vector<PackSegment> segments;
};

const std::array<PackSpec, kPackCount>& packSpecs();

// The pool each board size draws from; slices of one pool used by different packs do not overlap,
// so no level appears in two packs.
PoolSpec poolSpecFor(int side);

// "Corvale_Levels_Practice.txt" for pack 1, and so on.
std::string packFileName(int number);

// Takes each segment's levels from its pool and sorts the pack by rising difficulty.
std::vector<RatedLevel> assemblePack(const PackSpec& spec, const std::map<int, std::vector<RatedLevel>>& pools,
                                     int size = kLevelsPerPack);

// Generates the pools that the given packs need and assembles those packs, all from `seed`; a pack comes
// out the same whether it is made alone or with the others. `progress(done, total)` counts pool levels.
std::map<int, std::vector<RatedLevel>> makePacks(const std::vector<int>& numbers, std::uint64_t seed, int threads,
                                                 const std::function<void(int, int)>& progress = {});

}  // namespace tw::content
