// A filling of a link puzzle found by a satisfiability search: fast on large open boards, where the line
// search can spend long undoing an early wrong turn, quick to show that a board has none, and, told one
// filling, quick to show whether another colours the board otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::link {

// What the satisfiability search found for a puzzle.
struct SatFilling {
  enum class Outcome { Found, None, Unknown };
  Outcome outcome = Outcome::Unknown;  // None: no such filling exists; Unknown: the decisions ran out first
  std::string solution;                // the solved board when Found
  std::uint64_t decisions = 0;
};

// Which fillings count: lines that never touch themselves (each line cell has exactly two neighbours of its
// colour, each dot one), or any lines.
enum class Touching { Never, Allowed };

// Searches a checked puzzle (no line cells, each dot letter on two cells) for a filling: every cell covered,
// each colour one line between its dots. Given `unlike`, a solved board of the puzzle, only a filling that
// colours some cell otherwise counts.
SatFilling findFilling(std::string_view puzzle, std::uint64_t maxDecisions, Touching touching = Touching::Never,
                       std::string_view unlike = {});

// A filling of any lines, looked for among lines that never touch themselves and among any lines at once:
// quicker than one search after the other when either kind can be much the harder to settle.
SatFilling findAnyFilling(std::string_view puzzle, std::uint64_t maxDecisions);

}  // namespace tw::link
