// The search behind solveLinks: lines grown from both dots of each colour over a board held as bitboards.
#pragma once

#include <string_view>

#include "rules/link_solver.h"

namespace tw::link {

// How the search looks ahead. Strict lines never touch themselves; probing tries the moves of the most
// constrained ends before branching and drops those whose state dies at once; hugging branches first on
// the end whose moves go into the most cramped cells, which finds a first solution sooner but makes
// proofs longer. Rating narrows the colours of the empty cells one cell at a time, as the generator's rating
// always has: the shipped collections are ordered by its effort figures, so that mode never changes.
struct SearchTactics {
  bool strict = false;
  bool probe = false;
  bool hug = false;
  bool rating = false;
};

// Solves a checked puzzle (no line cells, each dot letter on two cells). `known` is a solution found
// before, if any: the count then starts at one and only a different filling makes a second.
SolveResult searchLinks(std::string_view puzzle, const SolveOptions& options, SearchTactics tactics,
                        std::string_view known = {});

}  // namespace tw::link
