// Pack layout: board sizes and difficulty slices per pack, pool sizes per board size.
#include "rules/packs.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tw::content {

// Turns pack numbers and a seed into finished packs. makePacks looks up each pack's slices in this
// table, generates one pool per board side they use, and hands the pools to assemblePack, which
// samples the slices and sorts the result. Slices are fractions of a pool, so changing a pool's
// size or a bound here changes which levels a pack gets.
const std::array<PackSpec, kPackCount>& packSpecs() {
  static const std::array<PackSpec, kPackCount> specs = {{
      {1, std::string(tw::kPacks[0].name), {{3, 40, 0.0, 1.0}, {4, 0, 0.0, 0.55}}},
      {2, std::string(tw::kPacks[1].name), {{4, 150, 0.58, 1.0}, {5, 0, 0.0, 0.3}}},
      {3, std::string(tw::kPacks[2].name), {{5, 0, 0.32, 0.75}}},
      {4, std::string(tw::kPacks[3].name), {{5, 150, 0.77, 1.0}, {6, 0, 0.0, 0.4}}},
      {5, std::string(tw::kPacks[4].name), {{6, 0, 0.42, 0.96}}},
      {6, std::string(tw::kPacks[5].name), {{6, 0, 0.97, 1.0}}},
  }};
  return specs;
}

PoolSpec poolSpecFor(int side) {
  switch (side) {
    case 3: return {3, 0, 3, 200, 20'000};
    case 4: return {4, 0, 6, 3000, 300'000};
    case 5: return {5, 0, 6, 3000, 400'000};
    case 6: return {6, 1, 8, 10'000, 2'500'000};
    default: throw std::invalid_argument("no level pool for side " + std::to_string(side));
  }
}

// A number without pack info gives an empty string instead of throwing.
std::string packFileName(int number) {
  const tw::PackInfo* info = tw::packInfo(number);
  return info ? std::string(info->resource) + ".txt" : std::string();
}

std::vector<RatedLevel> assemblePack(const PackSpec& spec, const std::map<int, std::vector<RatedLevel>>& pools,
                                     int size) {
  std::vector<RatedLevel> pack;
  for (const PackSegment& segment : spec.segments) {
    const std::vector<RatedLevel>& pool = pools.at(segment.side);
    const auto first = static_cast<std::size_t>(segment.from * static_cast<double>(pool.size()));
    const auto last = static_cast<std::size_t>(segment.to * static_cast<double>(pool.size()));
    const std::size_t span = last > first ? last - first : 0;
    const std::size_t room = static_cast<std::size_t>(size) - pack.size();
    // A slice shorter than the wanted count leaves the pack short. With size 150, pack 1 takes up
    // to 40 levels from side 3, then up to 110 from side 4.
    const std::size_t want = std::min({segment.count > 0 ? static_cast<std::size_t>(segment.count) : room, room, span});
    // Evenly spaced through the slice, its first and last level included.
    for (std::size_t i = 0; i < want; ++i) {
      // A span of 10 and a want of 4 give offsets 0, 3, 6 and 9. A single pick takes the slice's
      // last level, which also avoids dividing by zero. As want never exceeds span, no level
      // repeats.
      const std::size_t offset = want == 1 ? span - 1 : i * (span - 1) / (want - 1);
      pack.push_back(pool[first + offset]);
    }
  }
  std::stable_sort(pack.begin(), pack.end(), easierThan);
  return pack;
}

std::map<int, std::vector<RatedLevel>> makePacks(const std::vector<int>& numbers, std::uint64_t seed, int threads,
                                                 const std::function<void(int, int)>& progress) {
  // The set makes packs that share a side, such as 1 and 2 with side 4, draw from one pool.
  std::set<int> sides;
  for (int number : numbers) {
    for (const PackSegment& segment : packSpecs().at(number - 1).segments) sides.insert(segment.side);
  }
  int total = 0;
  for (int side : sides) total += poolSpecFor(side).size;

  std::map<int, std::vector<RatedLevel>> pools;
  int done = 0;
  for (int side : sides) {
    const PoolSpec spec = poolSpecFor(side);
    auto report = [&](int found) {
      if (progress) progress(done + found, total);
    };
    // The seed depends on the side alone, not on which other packs were asked for.
    pools[side] = generatePool(spec, mixSeed(seed, static_cast<std::uint64_t>(side)), threads, report);
    done += spec.size;
    if (progress) progress(done, total);
  }

  std::map<int, std::vector<RatedLevel>> packs;
  for (int number : numbers) packs[number] = assemblePack(packSpecs().at(number - 1), pools);
  return packs;
}

}  // namespace tw::content
