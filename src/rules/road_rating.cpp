// The joined test and the bounded fewest-slides search (A* over slides) of road slide boards.
#include "rules/road_rating.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <functional>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rules/road_tiles.h"

namespace tw::road {

namespace {

// The code a movable cell holds, 3 bits: 0 for "#" (and for cells that never move), 1 for "B", 2-7 for "HVWXYZ".
constexpr char kCodeOf[8] = {'#', 'B', 'H', 'V', 'W', 'X', 'Y', 'Z'};

unsigned codeOf(char c) {
  switch (c) {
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

// A layout as the search tells layouts apart: 3 bits a cell, 64 cells in 24 bytes. Cells that never move
// within one search hold 0 and are read back from the board the search started on.
struct LayoutKey {
  std::array<std::uint64_t, 3> words{};
  friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  unsigned at(int cell) const {
    const unsigned bit = 3u * static_cast<unsigned>(cell);
    std::uint64_t v = words[bit / 64] >> (bit % 64);
    if (bit % 64 > 61) v |= words[bit / 64 + 1] << (64 - bit % 64);
    return static_cast<unsigned>(v & 7u);
  }
  void set(int cell, unsigned code) {
    const unsigned bit = 3u * static_cast<unsigned>(cell);
    words[bit / 64] &= ~(std::uint64_t{7} << (bit % 64));
    words[bit / 64] |= std::uint64_t{code} << (bit % 64);
    if (bit % 64 > 61) {
      const unsigned high = 64 - bit % 64;
      words[bit / 64 + 1] &= ~(std::uint64_t{7} >> high);
      words[bit / 64 + 1] |= std::uint64_t{code} >> high;
    }
  }
};

struct LayoutKeyHash {
  std::size_t operator()(const LayoutKey& k) const {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (std::uint64_t w : k.words) h = (h ^ w) * 0xff51afd7ed558ccdull, h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }
};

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

constexpr int kFar = 1 << 20;  // no tile gets there, or no road can be made

// The two-port code that joins two ports: 0-5 for "HVWXYZ", -1 for any other pair.
int twoPortIndex(unsigned ports) {
  switch (ports) {
    case kLeft | kRight: return 0;
    case kUp | kDown: return 1;
    case kDown | kRight: return 2;
    case kDown | kLeft: return 3;
    case kUp | kRight: return 4;
    case kUp | kLeft: return 5;
    default: return -1;
  }
}

// What stays the same through one search: the cells that never move (start, end, fixed tiles), and how many
// slides a tile needs at least from one cell to another, sliding only through cells that can hold it.
struct Board {
  const Grid& g;
  std::string still;          // a cell's code when it never moves, else 0
  std::vector<int> distance;  // cells x cells, kFar where a tile never gets
  int start = -1;             // the one start cell, -1 when there is not exactly one
  unsigned startPort = 0;
  std::vector<int> step;  // cell x 4 + port index (up, down, left, right): the neighbour, or -1
  int firstState = -1;    // the cell after the start tile x 4 + the port the road enters it by

  Board(std::string_view layout, const Grid& grid) : g(grid), still(layout.size(), '\0') {
    const int n = g.cells;
    for (int k = 0; k < n; ++k) {
      const char c = layout[static_cast<std::size_t>(k)];
      if (!isMovable(c) && c != '#') still[static_cast<std::size_t>(k)] = c;
      if (tileKind(c) == TileKind::Start) start = start < 0 ? k : n;
    }
    if (start >= n) start = -1;
    if (start >= 0) startPort = tilePorts(layout[static_cast<std::size_t>(start)]);
    constexpr unsigned kPorts[4] = {kUp, kDown, kLeft, kRight};
    step.resize(static_cast<std::size_t>(n) * 4);
    for (int k = 0; k < n; ++k)
      for (int p = 0; p < 4; ++p) step[static_cast<std::size_t>(k * 4 + p)] = portNeighbour(g, k, kPorts[p]);
    if (start >= 0) {
      const int first = portNeighbour(g, start, startPort);
      const unsigned back = oppositePort(startPort);
      if (first >= 0) firstState = first * 4 + (back == kUp ? 0 : back == kDown ? 1 : back == kLeft ? 2 : 3);
    }
    distance.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), kFar);
    std::vector<int> queue;
    for (int from = 0; from < n; ++from) {
      if (still[static_cast<std::size_t>(from)]) continue;
      int* row = &distance[static_cast<std::size_t>(from) * static_cast<std::size_t>(n)];
      queue.assign(1, from);
      row[from] = 0;
      for (std::size_t at = 0; at < queue.size(); ++at)
        for (int next : g.around(queue[at]))
          if (!still[static_cast<std::size_t>(next)] && row[next] == kFar) {
            row[next] = row[queue[at]] + 1;
            queue.push_back(next);
          }
    }
  }
};

// For each two-port code (0-5 for "HVWXYZ") and cell, how many slides the nearest movable tile of that code
// needs at least to get there.
using NearestRow = std::array<int, 64>;
using Nearest = std::array<NearestRow, 6>;

void nearestOfCode(std::string_view layout, const Board& b, unsigned code, NearestRow& row) {
  const int n = b.g.cells;
  row.fill(kFar);
  for (int from = 0; from < n; ++from) {
    if (codeOf(layout[static_cast<std::size_t>(from)]) != code + 2) continue;
    const int* far = &b.distance[static_cast<std::size_t>(from) * static_cast<std::size_t>(n)];
    for (int to = 0; to < n; ++to)
      row[static_cast<std::size_t>(to)] = std::min(row[static_cast<std::size_t>(to)], far[to]);
  }
}

Nearest nearestOf(std::string_view layout, const Board& b) {
  Nearest nearest;
  for (unsigned code = 0; code < 6; ++code) nearestOfCode(layout, b, code, nearest[code]);
  return nearest;
}

// A lower bound on the slides that join the road of `layout`. A joined road runs through middle cells that
// each hold a tile with the two ports it needs there, every one a different tile, and a slide moves one
// tile one cell; so the slides are at least the sum, along the road, of how far the nearest tile of the
// needed code is from each cell, plus one for each blank on it. The cheapest such road is found over walks
// from the start tile to an end tile (a walk may cross itself, which only lowers the bound). kFar when no
// road can be made. `nearest` is nearestOf(layout), except that row `changed` is `changedRow`.
int lowerBound(std::string_view layout, const Board& b, const Nearest& nearest, int changed = -1,
               const NearestRow* changedRow = nullptr) {
  if (b.start < 0) return kFar;
  auto cost = [&](int cell, unsigned ports) {
    const char fixed = b.still[static_cast<std::size_t>(cell)];
    if (fixed) return tileKind(fixed) == TileKind::FixedMiddle && tilePorts(fixed) == ports ? 0 : kFar;
    const int code = twoPortIndex(ports);
    if (code < 0) return kFar;
    const NearestRow& row = code == changed ? *changedRow : nearest[static_cast<std::size_t>(code)];
    // A blank on the road has to slide away too, and no other cell's share counts its slides.
    return row[static_cast<std::size_t>(cell)] + (layout[static_cast<std::size_t>(cell)] == 'B' ? 1 : 0);
  };
  // Walk states: a cell times 4 plus the index of the port the road enters it by (up, down, left, right);
  // the cheapest cost to get there. Costs are small whole numbers: states are taken cheapest first from one
  // bucket per cost.
  constexpr unsigned kPorts[4] = {kUp, kDown, kLeft, kRight};
  constexpr int kOpposite[4] = {1, 0, 3, 2};
  std::array<int, 64 * 4> reached;
  reached.fill(kFar);
  thread_local std::vector<std::vector<int>> buckets;
  if (b.firstState < 0) return kFar;
  reached[static_cast<std::size_t>(b.firstState)] = 0;
  if (buckets.empty()) buckets.resize(1);
  buckets[0].assign(1, b.firstState);
  std::size_t waiting = 1, used = 1;
  int found = kFar;
  for (std::size_t d = 0; waiting > 0 && found == kFar; ++d) {
    for (std::size_t at = 0; at < buckets[d].size(); ++at) {
      const int state = buckets[d][at];
      --waiting;
      if (static_cast<int>(d) > reached[static_cast<std::size_t>(state)]) continue;
      const int cell = state / 4;
      const int in = state % 4;
      const char fixed = b.still[static_cast<std::size_t>(cell)];
      if (fixed && tileKind(fixed) == TileKind::End) {
        if (tilePorts(fixed) == kPorts[in]) {
          found = static_cast<int>(d);
          break;
        }
        continue;
      }
      for (int out = 0; out < 4; ++out) {
        const int next = b.step[static_cast<std::size_t>(cell * 4 + out)];
        if (out == in || next < 0) continue;
        const int w = cost(cell, kPorts[in] | kPorts[out]);
        if (w >= kFar) continue;
        const int nextState = next * 4 + kOpposite[out];
        const int to = static_cast<int>(d) + w;
        if (to < reached[static_cast<std::size_t>(nextState)]) {
          reached[static_cast<std::size_t>(nextState)] = to;
          if (buckets.size() <= static_cast<std::size_t>(to)) buckets.resize(static_cast<std::size_t>(to) + 1);
          if (static_cast<std::size_t>(to) >= used) {
            for (std::size_t k = used; k <= static_cast<std::size_t>(to); ++k) buckets[k].clear();
            used = static_cast<std::size_t>(to) + 1;
          }
          buckets[static_cast<std::size_t>(to)].push_back(nextState);
          ++waiting;
        }
      }
    }
  }
  return found;
}

// An A* search over slides with lowerBound as its estimate: the first joined layout taken from the open list
// is one of fewest slides. Every layout met is kept with the slide that reached it.
struct SlideSearch {
  struct Node {
    LayoutKey key;
    int parent = -1;
    int slides = 0;
    Move move;
  };
  SlideRating rating;
  std::vector<Node> nodes;
  int joined = -1;  // the node whose road is joined
  std::string joinedLayout;
};

SlideSearch searchSlides(std::string_view layout, const Grid& g, std::size_t maxNodes, int knownJoin) {
  SlideSearch search;
  if (g.cells < 1 || g.cells > 64 || static_cast<int>(layout.size()) != g.cells) return search;
  const Board board(layout, g);
  std::string here(layout);
  LayoutKey root;
  for (int k = 0; k < g.cells; ++k) root.set(k, codeOf(here[static_cast<std::size_t>(k)]));
  auto layoutOf = [&](const LayoutKey& key) {
    for (int k = 0; k < g.cells; ++k) {
      const char fixed = board.still[static_cast<std::size_t>(k)];
      here[static_cast<std::size_t>(k)] = fixed ? fixed : kCodeOf[key.at(k)];
    }
  };
  const int rootBound = lowerBound(here, board, nearestOf(here, board));
  if (rootBound >= kFar) return search;
  // With a known way of knownJoin slides, only layouts that may join in fewer are worth a look; when none
  // is left, knownJoin is the fewest.
  const int worthBelow = knownJoin >= 0 ? knownJoin : kFar;
  auto settleByTheKnownWay = [&] {
    search.rating.fewest = knownJoin;
    search.rating.searched = knownJoin - 1;
  };
  if (rootBound >= worthBelow && !roadJoined(here, g)) {
    settleByTheKnownWay();
    return search;
  }
  // Open entries by estimate, deeper first among equals, then by age: the order never depends on hashing.
  struct Open {
    int estimate, slides, node;
    bool operator<(const Open& o) const {
      if (estimate != o.estimate) return estimate > o.estimate;
      if (slides != o.slides) return slides < o.slides;
      return node > o.node;
    }
  };
  std::priority_queue<Open> open;
  std::unordered_map<LayoutKey, int, LayoutKeyHash> fewestTo{{root, 0}};
  search.nodes.push_back({root, -1, 0, {}});
  open.push({rootBound, 0, 0});
  while (!open.empty()) {
    const Open top = open.top();
    open.pop();
    const SlideSearch::Node node = search.nodes[static_cast<std::size_t>(top.node)];
    if (fewestTo.at(node.key) < node.slides) continue;  // reached by fewer slides since
    if (search.nodes.size() >= maxNodes && top.estimate > kAlwaysSearchedSlides) {
      search.rating.searched = std::max(search.rating.searched, top.estimate - 1);
      return search;
    }
    layoutOf(node.key);
    if (roadJoined(here, g)) {
      search.rating.fewest = node.slides;
      search.rating.searched = node.slides - 1;
      search.joined = top.node;
      search.joinedLayout = here;
      return search;
    }
    search.rating.searched = std::max(search.rating.searched, top.estimate - 1);
    // A slide changes where one tile is: only that code's row of the nearest table changes.
    const Nearest nearest = nearestOf(here, board);
    NearestRow changedRow;
    for (int empty = 0; empty < g.cells; ++empty) {
      if (here[static_cast<std::size_t>(empty)] != '#' || board.still[static_cast<std::size_t>(empty)]) continue;
      for (int from : g.around(empty)) {
        const char tile = here[static_cast<std::size_t>(from)];
        if (!isMovable(tile)) continue;
        LayoutKey key = node.key;
        key.set(empty, codeOf(tile));
        key.set(from, 0);
        const int slides = node.slides + 1;
        const auto [seen, fresh] = fewestTo.try_emplace(key, slides);
        if (!fresh) {
          if (seen->second <= slides) continue;
          seen->second = slides;
        }
        here[static_cast<std::size_t>(empty)] = tile;
        here[static_cast<std::size_t>(from)] = '#';
        const unsigned code = codeOf(tile);
        int changed = -1;
        if (code >= 2) {
          changed = static_cast<int>(code) - 2;
          nearestOfCode(here, board, code - 2, changedRow);
        }
        const int bound = lowerBound(here, board, nearest, changed, &changedRow);
        here[static_cast<std::size_t>(from)] = tile;
        here[static_cast<std::size_t>(empty)] = '#';
        if (bound >= kFar || slides + bound >= worthBelow) continue;
        search.nodes.push_back({key, top.node, slides, {from, empty}});
        open.push({slides + bound, slides, static_cast<int>(search.nodes.size()) - 1});
      }
    }
  }
  if (knownJoin >= 0) settleByTheKnownWay();
  return search;
}

}  // namespace

SlideRating rateSlides(std::string_view layout, const Grid& g, std::size_t maxLayouts, int knownJoin) {
  return searchSlides(layout, g, maxLayouts, knownJoin).rating;
}

std::optional<JoiningSlides> slidesToJoin(std::string_view layout, const Grid& g, std::size_t maxLayouts) {
  const SlideSearch search = searchSlides(layout, g, maxLayouts, -1);
  if (search.joined < 0) return std::nullopt;
  JoiningSlides out;
  out.joined = search.joinedLayout;
  for (int at = search.joined; search.nodes[static_cast<std::size_t>(at)].parent >= 0;
       at = search.nodes[static_cast<std::size_t>(at)].parent)
    out.slides.push_back(search.nodes[static_cast<std::size_t>(at)].move);
  std::reverse(out.slides.begin(), out.slides.end());
  return out;
}

}  // namespace tw::road
