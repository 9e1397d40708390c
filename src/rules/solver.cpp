// Depth-first search over partial paths with the pruning a strong solver needs on small grids:
// stranded cells, more than one forced end, a split remainder, and the two-colour parity of the grid.
#include "rules/solver.h"

namespace tw::content {

namespace {

// Walks the partial paths from a start; `visit(path, length)` is called for each covering path and
// returns false to stop.
template <class Visit>
class Search {
 public:
  Search(int n, CellMask cells, Visit visit) : g_(BoardMasks::of(n)), cells_(cells), visit_(visit) {}

  // Only the checks a player sees at a glance: stranded cells and a second forced end.
  bool localOnly = false;

  std::uint64_t nodes = 0;
  std::uint64_t nodeBudget = ~std::uint64_t{0};

  void run(int start) {
    if (start < 0 || start >= g_.n * g_.n || !(cells_ & bit(start))) return;
    const CellMask free = cells_ & ~bit(start);
    if (!parityAllows(start, free)) return;
    stopped_ = false;
    length_ = 0;
    step(start, free);
  }

 private:
  // Along a path the colours alternate, so the cells after `cur` hold ceil(m/2) of the other colour.
  bool parityAllows(int cur, CellMask free) const {
    const CellMask other = (g_.lightCells & bit(cur)) ? ~g_.lightCells : g_.lightCells;
    return popcount(free & other) == (popcount(free) + 1) / 2;
  }

  // Whether the cells in `free` can still be covered by a path continuing from `cur`.
  bool viable(int cur, CellMask free) const {
    if (free == 0) return true;
    const CellMask reach = free | bit(cur);
    const CellMask right = (reach >> 1) & g_.notLastCol;
    const CellMask left = (reach << 1) & g_.notFirstCol;
    const CellMask down = reach >> g_.n;
    const CellMask up = (reach << g_.n) & g_.all;
    const CellMask atLeastOne = right | left | down | up;
    if (free & ~atLeastOne) return false;  // a stranded cell
    const CellMask atLeastTwo = (right & (left | down | up)) | (left & (down | up)) | (down & up);
    const CellMask ends = free & ~atLeastTwo;  // cells with one way in: each must be the last
    if (ends & (ends - 1)) return false;
    if (localOnly) return true;
    if (ends) {
      if ((ends & g_.neighbours[cur]) && free != ends) return false;  // must be next, yet also last
      // The last cell's colour is fixed by the number of cells left.
      const bool curLight = g_.lightCells & bit(cur);
      const bool endLight = g_.lightCells & ends;
      const bool lastSameColour = popcount(free) % 2 == 0;
      if ((curLight == endLight) != lastSameColour) return false;
    }
    // The remainder must be one connected region.
    CellMask region = free & (~free + 1);
    for (;;) {
      const CellMask grown = region | g_.touching(region, free);
      if (grown == region) break;
      region = grown;
    }
    return region == free;
  }

  void step(int cur, CellMask free) {
    if (stopped_ || !viable(cur, free)) return;
    if (++nodes > nodeBudget) {
      stopped_ = true;
      return;
    }
    path_[length_++] = cur;
    if (free == 0) {
      if (!visit_(path_, length_)) stopped_ = true;
    } else {
      for (CellMask m = g_.neighbours[cur] & free; m && !stopped_; m &= m - 1) {
        const int next = lowestCell(m);
        step(next, free & ~bit(next));
      }
    }
    --length_;
  }

  const BoardMasks& g_;
  CellMask cells_;
  Visit visit_;
  bool stopped_ = false;
  int path_[64] = {};
  int length_ = 0;
};

}  // namespace

SolveResult solve(int n, CellMask cells, int start, int limit) {
  SolveResult result;
  auto visit = [&](const int* path, int length) {
    result.paths.emplace_back(path, path + length);
    return ++result.solutions < limit;
  };
  Search search(n, cells, visit);
  if (limit > 0) search.run(start);
  result.nodes = search.nodes;
  return result;
}

SolveResult solve(const Level& level, int limit) {
  return solve(level.n, level.cells, level.path.empty() ? -1 : level.path.front(), limit);
}

EndCounts countPathsByEnd(int n, CellMask cells, int from, int cap) {
  EndCounts counts;
  auto visit = [&](const int* path, int length) {
    ++counts.byEnd[path[length - 1]];
    if (++counts.total >= cap) {
      counts.capped = true;
      return false;
    }
    return true;
  };
  Search search(n, cells, visit);
  search.run(from);
  return counts;
}

std::uint64_t localSearchNodes(int n, CellMask cells, int start, std::uint64_t nodeBudget) {
  auto visit = [](const int*, int) { return true; };
  Search search(n, cells, visit);
  search.localOnly = true;
  search.nodeBudget = nodeBudget;
  search.run(start);
  return search.nodes;
}

}  // namespace tw::content
