// Counting the one-stroke paths of a board: from a start through every non-hole cell in orthogonal steps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "rules/level.h"

namespace tw::content {

struct SolveResult {
  int solutions = 0;                    // paths found, at most the limit asked for
  std::vector<std::vector<int>> paths;  // those paths, in search order
  std::uint64_t nodes = 0;              // partial paths that passed every check (the search effort)
};

// Counts the paths from `start` that cover `cells`, stopping at `limit`. The search is exhaustive when
// fewer than `limit` are found, and `nodes` then does not depend on the order in which moves are tried.
SolveResult solve(int n, CellMask cells, int start, int limit = 2);
SolveResult solve(const Level& level, int limit = 2);

// Covering paths from `from`, counted by the cell each ends on; the search stops after `cap` paths in all.
struct EndCounts {
  std::array<int, 64> byEnd{};
  int total = 0;
  bool capped = false;
};
EndCounts countPathsByEnd(int n, CellMask cells, int from, int cap);

// The number of partial paths from `start` that pass only the checks a player sees at a glance (no
// stranded cell, at most one cell with a single way in), over the whole search tree; stops at `nodeBudget`.
std::uint64_t localSearchNodes(int n, CellMask cells, int start, std::uint64_t nodeBudget);

}  // namespace tw::content
