// The link solver: how many ways a puzzle can be filled (0, 1, or 2 for two or more) and the first one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::link {

// A way to fill the board: every cell covered, each colour one path between its two dots. Paths may touch
// themselves. Two solutions are different when some cell gets another colour.
struct SolveResult {
  int count = 0;               // 0, 1 or 2; 2 means two or more (the search stops at the second)
  std::string solution;        // the first solution as a solved link board string; empty when count is 0
  std::uint64_t nodes = 0;     // search effort: the states the search tried after their forced moves
  std::uint64_t analyses = 0;  // finer effort: the region analyses run, at least one per state
  bool capped = false;         // the node budget ran out first; count is then only a lower bound
};

struct SolveOptions {
  bool stopAtFirst = false;
  std::uint64_t nodeBudget = ~std::uint64_t{0};  // states tried before the search gives up (capped)
};

// Solves a puzzle board ("#" empty, dots "A" to "P", each letter on exactly two cells, 4x4 to 15x15;
// line cells of a solved board count as empty). A board that is no puzzle has count 0.
SolveResult solveLinks(std::string_view board, bool stopAtFirst = false);
SolveResult solveLinks(std::string_view board, const SolveOptions& options);

// The count by the line search alone in its rating mode, which the generator rates boards by: `analyses` is a
// board's difficulty, and the shipped collections are ordered by it, so that mode never changes. Same
// answers as solveLinks, slower.
SolveResult rateLinks(std::string_view board, std::uint64_t nodeBudget);

// The solver tool's line for one level: "Level n: COUNT BOARD", BOARD "-" when there is no solution. A
// search cut short by its budget says so in COUNT: "?" when it found nothing, "1+" after one solution.
std::string solveLine(int level, const SolveResult& result);

}  // namespace tw::link
