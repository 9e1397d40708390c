// The joined test and the bounded fewest-slides search (A* over slides) of road slide boards.
#include "rules/road_rating.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <functional>
#include <limits>
#include <queue>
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

std::size_t hashOf(const LayoutKey& k) {
  std::uint64_t h = 0x9e3779b97f4a7c15ull;
  for (std::uint64_t w : k.words) h = (h ^ w) * 0xff51afd7ed558ccdull, h ^= h >> 32;
  return static_cast<std::size_t>(h);
}

// The fewest slides each layout met was reached by: an open-addressed table that doubles at half full (a
// search meets thousands of layouts, and a node per layout was most of the cost of a map).
class FewestSlides {
 public:
  // The entry of `key`, made with `slides` when new; `fresh` tells which.
  int& find(const LayoutKey& key, int slides, bool& fresh) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    Slot* slot = &slots_[probe(key)];
    fresh = slot->slides < 0;
    if (fresh) {
      *slot = {key, slides};
      ++count_;
    }
    return slot->slides;
  }
  int at(const LayoutKey& key) const { return slots_[probe(key)].slides; }

 private:
  struct Slot {
    LayoutKey key;
    int slides = -1;  // -1: an empty slot
  };
  std::size_t probe(const LayoutKey& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hashOf(key) & mask;
    while (slots_[at].slides >= 0 && !(slots_[at].key == key)) at = (at + 1) & mask;
    return at;
  }
  void grow() {
    std::vector<Slot> old(std::max<std::size_t>(1024, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.slides >= 0) slots_[probe(slot.key)] = slot;
  }
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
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

// For each two-port code (0-5 for "HVWXYZ") and cell, how many slides the nearest movable tile of that code
// needs at least to get there; row kInPlace is all 0, the cost of a fixed tile that already has the ports.
using NearestRow = std::array<int, 64>;
constexpr int kInPlace = 6;
using Nearest = std::array<NearestRow, 7>;

// What stays the same through one search: the cells that never move (start, end, fixed tiles), how many
// slides a tile needs at least from one cell to another, sliding only through cells that can hold it, and
// the walks a road can take. A walk state is a cell times 4 plus the index of the port the road enters it by
// (up, down, left, right). Tiles only slide within the cells they can reach, so whether a tile of a code can
// get to a cell at all never changes: ways through a cell no tile of the needed code gets to, and states
// from which no walk reaches an end tile, are left out.
struct Board {
  // A way on from a walk state: the state it leads to, and the row of the nearest table that prices the
  // cell it leaves (a two-port code, or kInPlace).
  struct Way {
    int next = 0;
    int row = 0;
  };

  const Grid& g;
  std::string still;          // a cell's code when it never moves, else 0
  std::vector<int> distance;  // cells x cells, kFar where a tile never gets
  int start = -1;             // the one start cell, -1 when there is not exactly one
  unsigned startPort = 0;
  int firstState = -1;                   // the cell after the start tile, entered from the start
  std::vector<Way> ways;                 // state x 3: the ways on from a state
  std::vector<int> wayCount;             // per state
  std::array<std::uint64_t, 4> joins{};  // the states that enter an end tile by its port
  int longestWay = 1;                    // the most a way can cost: the longest slide plus a blank's one

  Board(std::string_view layout, const Grid& grid) : g(grid), still(layout.size(), '\0') {
    const int n = g.cells;
    for (int k = 0; k < n; ++k) {
      const char c = layout[static_cast<std::size_t>(k)];
      if (!isMovable(c) && c != '#') still[static_cast<std::size_t>(k)] = c;
      if (tileKind(c) == TileKind::Start) start = start < 0 ? k : n;
    }
    if (start >= n) start = -1;
    if (start >= 0) startPort = tilePorts(layout[static_cast<std::size_t>(start)]);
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
            longestWay = std::max(longestWay, row[next] + 1);
            queue.push_back(next);
          }
    }
    // reachable[code x cells + cell]: a tile of the two-port code gets there.
    std::vector<bool> reachable(static_cast<std::size_t>(6 * n), false);
    for (int from = 0; from < n; ++from) {
      const char c = layout[static_cast<std::size_t>(from)];
      if (!isMovableTwoPort(c)) continue;
      const int code = twoPortIndex(tilePorts(c));
      for (int to = 0; to < n; ++to)
        if (distance[static_cast<std::size_t>(from * n + to)] < kFar)
          reachable[static_cast<std::size_t>(code * n + to)] = true;
    }
    constexpr unsigned kPorts[4] = {kUp, kDown, kLeft, kRight};
    constexpr int kOpposite[4] = {1, 0, 3, 2};
    if (start >= 0) {
      const int first = portNeighbour(g, start, startPort);
      const unsigned back = oppositePort(startPort);
      if (first >= 0) firstState = first * 4 + (back == kUp ? 0 : back == kDown ? 1 : back == kLeft ? 2 : 3);
    }
    // A road through a fixed cell needs the fixed middle tile with those ports; through any other cell, the
    // two-port tile that joins them. An end tile ends the walk, joined when entered by its port.
    const int states = n * 4;
    std::vector<Way> all(static_cast<std::size_t>(states) * 3);
    std::vector<int> allCount(static_cast<std::size_t>(states), 0);
    for (int cell = 0; cell < n; ++cell) {
      const char fixed = still[static_cast<std::size_t>(cell)];
      for (int in = 0; in < 4; ++in) {
        const int state = cell * 4 + in;
        if (fixed && tileKind(fixed) == TileKind::End) {
          if (tilePorts(fixed) == kPorts[in])
            joins[static_cast<std::size_t>(state / 64)] |= std::uint64_t{1} << (state % 64);
          continue;
        }
        for (int out = 0; out < 4; ++out) {
          const int next = portNeighbour(g, cell, kPorts[out]);
          if (out == in || next < 0) continue;
          const unsigned ports = kPorts[in] | kPorts[out];
          int row = twoPortIndex(ports);
          if (fixed) row = tileKind(fixed) == TileKind::FixedMiddle && tilePorts(fixed) == ports ? kInPlace : -1;
          else if (!reachable[static_cast<std::size_t>(row * n + cell)]) row = -1;
          if (row < 0) continue;
          all[static_cast<std::size_t>(state * 3 + allCount[static_cast<std::size_t>(state)]++)] = {
              next * 4 + kOpposite[out], row};
        }
      }
    }
    // Walked back from the joining states: the states some walk leads from to an end tile.
    std::vector<bool> ends(static_cast<std::size_t>(states), false);
    std::vector<std::vector<int>> into(static_cast<std::size_t>(states));
    for (int state = 0; state < states; ++state)
      for (int k = 0; k < allCount[static_cast<std::size_t>(state)]; ++k)
        into[static_cast<std::size_t>(all[static_cast<std::size_t>(state * 3 + k)].next)].push_back(state);
    queue.clear();
    for (int state = 0; state < states; ++state)
      if ((joins[static_cast<std::size_t>(state / 64)] >> (state % 64)) & 1u) {
        ends[static_cast<std::size_t>(state)] = true;
        queue.push_back(state);
      }
    for (std::size_t at = 0; at < queue.size(); ++at)
      for (int from : into[static_cast<std::size_t>(queue[at])])
        if (!ends[static_cast<std::size_t>(from)]) {
          ends[static_cast<std::size_t>(from)] = true;
          queue.push_back(from);
        }
    if (firstState >= 0 && !ends[static_cast<std::size_t>(firstState)]) firstState = -1;
    ways.resize(all.size());
    wayCount.assign(static_cast<std::size_t>(states), 0);
    for (int state = 0; state < states; ++state)
      for (int k = 0; k < allCount[static_cast<std::size_t>(state)]; ++k) {
        const Way way = all[static_cast<std::size_t>(state * 3 + k)];
        if (ends[static_cast<std::size_t>(way.next)])
          ways[static_cast<std::size_t>(state * 3 + wayCount[static_cast<std::size_t>(state)]++)] = way;
      }
  }
};

// Row `code` of the nearest table: the least distance from any tile of that code in `layout`.
void nearestOfCode(std::string_view layout, const Board& b, unsigned code, NearestRow& row) {
  const int n = b.g.cells;
  const char tile = kCodeOf[code + 2];
  row.fill(kFar);
  for (int from = 0; from < n; ++from) {
    if (layout[static_cast<std::size_t>(from)] != tile) continue;
    const int* far = &b.distance[static_cast<std::size_t>(from) * static_cast<std::size_t>(n)];
    for (int to = 0; to < n; ++to)
      row[static_cast<std::size_t>(to)] = std::min(row[static_cast<std::size_t>(to)], far[to]);
  }
}

Nearest nearestOf(std::string_view layout, const Board& b) {
  const int n = b.g.cells;
  Nearest nearest;
  for (NearestRow& row : nearest) row.fill(kFar);
  nearest[kInPlace].fill(0);
  for (int from = 0; from < n; ++from) {
    const unsigned code = codeOf(layout[static_cast<std::size_t>(from)]);
    if (code < 2) continue;
    NearestRow& row = nearest[code - 2];
    const int* far = &b.distance[static_cast<std::size_t>(from) * static_cast<std::size_t>(n)];
    for (int to = 0; to < n; ++to)
      row[static_cast<std::size_t>(to)] = std::min(row[static_cast<std::size_t>(to)], far[to]);
  }
  return nearest;
}

// Row pointers of the nearest table as one layout prices its cells (a row of Board::distance stands in for
// the row of a code that has one tile), and 1 for each cell that holds a blank.
struct Prices {
  std::array<const int*, 7> rows{};
  std::array<int, 64> blank{};
};

Prices pricesOf(std::string_view layout, const Board& b, const Nearest& nearest) {
  Prices p;
  for (std::size_t r = 0; r < p.rows.size(); ++r) p.rows[r] = nearest[r].data();
  for (int k = 0; k < b.g.cells; ++k) p.blank[static_cast<std::size_t>(k)] = layout[static_cast<std::size_t>(k)] == 'B';
  return p;
}

// A lower bound on the slides that join the road of a layout priced by `p`. A joined road runs through middle
// cells that each hold a tile with the two ports it needs there, every one a different tile, and a slide moves
// one tile one cell; so the slides are at least the sum, along the road, of how far the nearest tile of the
// needed code is from each cell, plus one for each blank on it (it has to slide away too, and no other cell's
// share counts its slides). The cheapest such road is found over walks from the start tile to an end tile (a
// walk may cross itself, which only lowers the bound). kFar when no road can be made. Only bounds below
// `below` are told apart: any other answer is at least `below` (the search prunes those layouts).
int lowerBound(const Board& b, const Prices& p, int below = kFar) {
  if (b.start < 0 || b.firstState < 0) return kFar;
  // Costs are small whole numbers and a way costs at most b.longestWay: the waiting states are kept in a ring
  // of more buckets than that, by cost, each a bit set of states (a state that gets cheaper moves to its new
  // bucket), and they are taken cheapest first.
  const int words = (b.g.cells * 4 + 63) / 64;
  const int ring = static_cast<int>(std::bit_ceil(static_cast<unsigned>(b.longestWay) + 1));
  std::array<std::uint64_t, 128 * 4> buckets;
  std::fill_n(buckets.begin(), ring * words, std::uint64_t{0});
  std::array<int, 64 * 4> reached;
  std::fill_n(reached.begin(), b.g.cells * 4, kFar);
  auto flip = [&](int state, int cost) {
    buckets[static_cast<std::size_t>((cost & (ring - 1)) * words + state / 64)] ^= std::uint64_t{1} << (state % 64);
  };
  reached[static_cast<std::size_t>(b.firstState)] = 0;
  flip(b.firstState, 0);
  int left = 1;
  for (int d = 0; left > 0 && d < below; ++d) {
    std::uint64_t* bucket = &buckets[static_cast<std::size_t>((d & (ring - 1)) * words)];
    for (int w = 0; w < words;) {
      if (!bucket[w]) {
        ++w;
        continue;
      }
      const int state = w * 64 + std::countr_zero(bucket[w]);
      bucket[w] &= bucket[w] - 1;
      --left;
      if ((b.joins[static_cast<std::size_t>(w)] >> (state % 64)) & 1u) return d;
      const int cell = state / 4;
      const Board::Way* way = &b.ways[static_cast<std::size_t>(state) * 3];
      const int extra = p.blank[static_cast<std::size_t>(cell)];
      for (int k = 0; k < b.wayCount[static_cast<std::size_t>(state)]; ++k) {
        const int to = d + p.rows[static_cast<std::size_t>(way[k].row)][cell] + extra;
        const int next = way[k].next;
        int& was = reached[static_cast<std::size_t>(next)];
        if (to >= below || to >= was) continue;
        if (was < kFar) flip(next, was);
        else ++left;
        was = to;
        flip(next, to);
        // A way that costs nothing lands in this bucket, maybe in a word already passed.
        if (to == d) w = std::min(w, next / 64);
      }
    }
  }
  return kFar;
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

// `most`, when below kFar, keeps the search to joins within that many slides, whatever the count of layouts.
SlideSearch searchSlides(std::string_view layout, const Grid& g, std::size_t maxNodes, int knownJoin, int most = kFar) {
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
  const int rootBound = lowerBound(board, pricesOf(here, board, nearestOf(here, board)));
  if (rootBound >= kFar) return search;
  // With a known way of knownJoin slides, only layouts that may join in fewer are worth a look; when none
  // is left, knownJoin is the fewest (unless the search keeps to fewer slides than that).
  const int worthBelow = std::min(knownJoin >= 0 ? knownJoin : kFar, most < kFar ? most + 1 : kFar);
  const bool knownWayCounts = knownJoin >= 0 && knownJoin <= most;
  auto settleByTheKnownWay = [&] {
    if (!knownWayCounts) return;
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
  FewestSlides fewestTo;
  bool fresh = false;
  fewestTo.find(root, 0, fresh);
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
    // A slide changes where one tile is: only that code's row of the nearest table changes (to the tile's own
    // distances when it is the only one of its code), or for a blank, two cells' share.
    const Nearest nearest = nearestOf(here, board);
    Prices prices = pricesOf(here, board, nearest);
    std::array<int, 6> tilesOfCode{};
    for (int k = 0; k < g.cells; ++k)
      if (const unsigned code = codeOf(here[static_cast<std::size_t>(k)]); code >= 2) ++tilesOfCode[code - 2];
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
        int& seen = fewestTo.find(key, slides, fresh);
        if (!fresh) {
          if (seen <= slides) continue;
          seen = slides;
        }
        here[static_cast<std::size_t>(empty)] = tile;
        here[static_cast<std::size_t>(from)] = '#';
        // The layout's prices with the slide made, put back once its bound is known.
        const unsigned code = codeOf(tile);
        const bool blank = code < 2;
        const std::size_t row = blank ? 0 : code - 2;
        if (blank) {
          prices.blank[static_cast<std::size_t>(from)] = 0;
          prices.blank[static_cast<std::size_t>(empty)] = 1;
        } else if (tilesOfCode[row] == 1) {
          prices.rows[row] = &board.distance[static_cast<std::size_t>(empty) * static_cast<std::size_t>(g.cells)];
        } else {
          nearestOfCode(here, board, static_cast<unsigned>(row), changedRow);
          prices.rows[row] = changedRow.data();
        }
        const int bound = lowerBound(board, prices, worthBelow - slides);
        if (blank) {
          prices.blank[static_cast<std::size_t>(from)] = 1;
          prices.blank[static_cast<std::size_t>(empty)] = 0;
        } else {
          prices.rows[row] = nearest[row].data();
        }
        here[static_cast<std::size_t>(from)] = tile;
        here[static_cast<std::size_t>(empty)] = '#';
        if (bound >= kFar || slides + bound >= worthBelow) continue;
        search.nodes.push_back({key, top.node, slides, {from, empty}});
        open.push({slides + bound, slides, static_cast<int>(search.nodes.size()) - 1});
      }
    }
  }
  settleByTheKnownWay();
  return search;
}

}  // namespace

SlideRating rateSlides(std::string_view layout, const Grid& g, std::size_t maxLayouts, int knownJoin) {
  return searchSlides(layout, g, maxLayouts, knownJoin).rating;
}

int fewestSlidesWithin(std::string_view layout, const Grid& g, int most, int knownJoin) {
  return searchSlides(layout, g, std::numeric_limits<std::size_t>::max(), knownJoin, most).rating.fewest;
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
