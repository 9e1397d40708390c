// Whole link passes over a text at hand instead of a resource, stepped to their end, for tests that look at
// what a pass logs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/link_passes.h"

namespace tw::link {

// A whole pass over a text already at hand, as the stepper runs it: what it logs, in order, and the error
// that stopped it (its line not yet logged).
struct PassResult {
  std::vector<std::string> log;
  std::optional<ReadError> error;
};
PassResult runCheckPass(std::string_view text);

// The pair-count pass over a text at hand: `line` is the line the stepper would append; empty on error.
struct PairCountResult {
  std::string line;
  PassResult pass;
};
PairCountResult runPairCountPass(std::string_view text);

}  // namespace tw::link
