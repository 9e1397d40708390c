// The joined test and the bounded fewest-slides search of road slide boards.
#include "rules/road_rating.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "rules/road_tiles.h"

namespace tw::road {

namespace {

// A layout as the search tells layouts apart: four bits a cell for the codes that move ("#", "B", "HVWXYZ");
// every other cell never changes within one search and counts as 0. Up to 64 cells.
struct LayoutKey {
  std::array<std::uint64_t, 4> words{};
  friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::uint64_t w : k.words) h = (h ^ w) * 0xff51afd7ed558ccdull, h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }
};

unsigned nibble(char code) {
  switch (code) {
    case 'B': return 1;
    case 'H': return 2;
    case 'V': return 3;
    case 'W': return 4;
    case 'X': return 5;
    case 'Y': return 6;
    case 'Z': return 7;
    default: return 0;
  }
}

LayoutKey keyOf(std::string_view layout) {
  LayoutKey key;
  for (std::size_t k = 0; k < layout.size() && k < 64; ++k)
    key.words[k / 16] |= static_cast<std::uint64_t>(nibble(layout[k])) << (4 * (k % 16));
  return key;
}

}  // namespace

int roadWalkEnd(std::string_view layout, const Grid& g) {
  if (static_cast<int>(layout.size()) != g.cells) return -1;
  int start = -1;
  for (int k = 0; k < g.cells; ++k) {
    if (tileKind(layout[k]) != TileKind::Start) continue;
    if (start >= 0) return -1;
    start = k;
  }
  if (start < 0) return -1;
  int p = start;
  unsigned port = tilePorts(layout[p]);
  for (int walked = 1; walked <= g.cells; ++walked) {
    const int q = portNeighbour(g, p, port);
    if (q < 0) return p;
    const unsigned back = oppositePort(port);
    const unsigned ports = tilePorts(layout[q]);
    if (!(ports & back)) return p;
    const TileKind kind = tileKind(layout[q]);
    if (kind != TileKind::Middle && kind != TileKind::FixedMiddle) return q;
    p = q;
    port = ports & ~back;
  }
  return p;
}

bool roadJoined(std::string_view layout, const Grid& g) {
  const int end = roadWalkEnd(layout, g);
  return end >= 0 && tileKind(layout[end]) == TileKind::End;
}

namespace {

// The breadth-first search over slides, every layout it meets kept with the slide that reached it.
struct SlideSearch {
  struct Node {
    std::string layout;
    int parent = -1;
    Move move;
  };
  SlideRating rating;
  std::vector<Node> nodes;
  int joined = -1;  // the node whose road is joined
};

SlideSearch searchSlides(std::string_view layout, const Grid& g, std::size_t maxLayouts) {
  SlideSearch search;
  search.nodes.push_back({std::string(layout), -1, {}});
  if (roadJoined(layout, g)) {
    search.rating.fewest = 0;
    search.joined = 0;
    return search;
  }
  std::unordered_set<LayoutKey, LayoutKeyHash> seen{keyOf(layout)};
  std::size_t layerStart = 0;
  for (int depth = 1; layerStart < search.nodes.size(); ++depth) {
    const std::size_t layerEnd = search.nodes.size();
    for (std::size_t at = layerStart; at < layerEnd; ++at) {
      for (int empty = 0; empty < g.cells; ++empty) {
        if (search.nodes[at].layout[empty] != '#') continue;
        for (int from : g.around(empty)) {
          const std::string& here = search.nodes[at].layout;
          if (!isMovable(here[from])) continue;
          std::string moved = here;
          moved[empty] = here[from];
          moved[from] = '#';
          if (!seen.insert(keyOf(moved)).second) continue;
          const bool joined = roadJoined(moved, g);
          search.nodes.push_back({std::move(moved), static_cast<int>(at), {from, empty}});
          if (joined) {
            search.rating.fewest = depth;
            search.joined = static_cast<int>(search.nodes.size()) - 1;
            return search;
          }
          if (seen.size() >= maxLayouts && depth > kAlwaysSearchedSlides) {
            search.rating.searched = depth - 1;
            return search;
          }
        }
      }
    }
    search.rating.searched = depth;
    layerStart = layerEnd;
  }
  return search;
}

}  // namespace

SlideRating rateSlides(std::string_view layout, const Grid& g, std::size_t maxLayouts) {
  return searchSlides(layout, g, maxLayouts).rating;
}

std::optional<JoiningSlides> slidesToJoin(std::string_view layout, const Grid& g, std::size_t maxLayouts) {
  const SlideSearch search = searchSlides(layout, g, maxLayouts);
  if (search.joined < 0) return std::nullopt;
  JoiningSlides out;
  out.joined = search.nodes[static_cast<std::size_t>(search.joined)].layout;
  for (int at = search.joined; search.nodes[static_cast<std::size_t>(at)].parent >= 0;
       at = search.nodes[static_cast<std::size_t>(at)].parent)
    out.slides.push_back(search.nodes[static_cast<std::size_t>(at)].move);
  std::reverse(out.slides.begin(), out.slides.end());
  return out;
}

}  // namespace tw::road
