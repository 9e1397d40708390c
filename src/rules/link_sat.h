// A first filling of a link puzzle found by a satisfiability search: fast on large open boards, where the
// line search can spend long undoing an early wrong turn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tw::link {

// What the satisfiability search found for a puzzle, over fillings whose lines never touch themselves.
struct StrictFilling {
  enum class Outcome { Found, None, Unknown };
  Outcome outcome = Outcome::Unknown;  // None: no such filling exists; Unknown: the decisions ran out first
  std::string solution;                // the solved board when Found
  std::uint64_t decisions = 0;
};

// Searches a checked puzzle (no line cells, each dot letter on two cells) for a filling whose every line
// cell has exactly two neighbours of its colour and every dot one, each colour one line between its dots.
StrictFilling findStrictFilling(std::string_view puzzle, std::uint64_t maxDecisions);

}  // namespace tw::link
