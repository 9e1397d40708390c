// The solver's plan: which searches run, in what order and on what share of the budget. The line search
// itself (rules/link_search) and the satisfiability search (rules/link_sat) do the work; the rating is the
// line search in its rating mode.
#include "rules/link_solver.h"

#include <algorithm>

#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/link_sat.h"
#include "rules/link_search.h"

namespace tw::link {

SolveResult solveLinks(std::string_view board, bool stopAtFirst) {
  return solveLinks(board, SolveOptions{stopAtFirst});
}

namespace {

// States the hugging line search tries before the satisfiability search takes over, and the decisions that
// one may take before the line search takes over again.
constexpr std::uint64_t kQuickStates = 300;
constexpr std::uint64_t kSatDecisions = 200'000;
// States the line search may take to settle a count before the satisfiability search is asked.
constexpr std::uint64_t kQuickCountStates = 2'000;

// The rest of a budget after `spent` states.
SolveOptions after(SolveOptions options, std::uint64_t spent) {
  options.nodeBudget -= std::min(options.nodeBudget, spent);
  return options;
}

// The decisions a satisfiability search may take once `spent` states of the budget are gone.
std::uint64_t satDecisions(const SolveOptions& options, std::uint64_t spent) {
  return std::min(after(options, spent).nodeBudget, kSatDecisions);
}

// Adds a later search's effort to an earlier one's.
SolveResult addEffort(SolveResult result, const SolveResult& earlier) {
  result.nodes += earlier.nodes;
  result.analyses += earlier.analyses;
  return result;
}

// A search's result from what the satisfiability search found, counting its decisions as states.
SolveResult fromFilling(const SatFilling& filling, SolveResult earlier) {
  earlier.nodes += filling.decisions;
  earlier.capped = false;
  earlier.count = filling.outcome == SatFilling::Outcome::Found ? 1 : 0;
  earlier.solution = filling.solution;
  return earlier;
}

// Good puzzles have a solution whose lines never touch themselves, and that search is far narrower. The first
// filling is looked for among those by the line search hugging walls and lines, for the few hundred states
// most boards need. Then the race of satisfiability searches, which no early wrong turn slows down, looks
// among those lines and among any lines at once: either kind may be the much quicker one to settle. Should
// that run out of decisions, the line search goes on with the rest of the budget among lines that never
// touch; when it shows there are none, the satisfiability searches look among any lines alone, and the full
// line search takes over if they run out of decisions.
SolveResult firstFilling(const std::string& puzzle, const SolveOptions& options) {
  const SearchTactics hugging{.strict = true, .hug = true};
  SolveOptions quick = options;
  quick.nodeBudget = std::min(options.nodeBudget, kQuickStates);
  SolveResult found = searchLinks(puzzle, quick, hugging);
  if (found.count > 0 || (found.capped && options.nodeBudget <= kQuickStates)) return found;
  if (found.capped) {
    const SatFilling either = findAnyFilling(puzzle, satDecisions(options, found.nodes));
    if (either.outcome != SatFilling::Outcome::Unknown) return fromFilling(either, found);
    found.nodes += either.decisions;
    found.capped = false;
    found = addEffort(searchLinks(puzzle, after(options, found.nodes), hugging), found);
    if (found.count > 0 || found.capped) return found;
  }
  const SatFilling any = findFilling(puzzle, satDecisions(options, found.nodes), Touching::Allowed);
  if (any.outcome != SatFilling::Outcome::Unknown) return fromFilling(any, found);
  found.nodes += any.decisions;
  return addEffort(searchLinks(puzzle, after(options, found.nodes), {.probe = true}), found);
}

// Whether the cells' shades balance as a filling needs. On a chequered board every step of a line changes
// shade, so a line between two dark dots covers one dark cell more than light ones, between two light dots
// one light cell more, and between dots of both shades as many of each: the dark cells outnumber the light
// ones by exactly the dark pairs less the light pairs. Lines wander freely on open boards, so neither search
// sees this count quickly.
bool shadesBalance(std::string_view puzzle) {
  const int n = boardSide(puzzle.size());
  int dark[kColourCount] = {}, balance = 0;
  for (int k = 0; k < n * n; ++k) {
    const bool isDark = (k / n + k % n) % 2 == 0;
    balance += isDark ? 1 : -1;
    const char c = puzzle[static_cast<std::size_t>(k)];
    if (isUpper(c)) dark[colourIndex(c)] += isDark;
  }
  for (int colour = 0; colour < kColourCount; ++colour) {
    if (puzzle.find(static_cast<char>('A' + colour)) == std::string_view::npos) continue;
    balance -= dark[colour] == 2 ? 1 : dark[colour] == 0 ? -1 : 0;
  }
  return balance == 0;
}

}  // namespace

SolveResult solveLinks(std::string_view board, const SolveOptions& options) {
  if (boardProblem(board)) return {};
  const std::string puzzle = puzzleOf(board);
  if (puzzleProblem(puzzle) || !shadesBalance(puzzle)) return {};
  if (options.stopAtFirst) return firstFilling(puzzle, options);
  // A count takes the first filling. The line search, knowing it, settles most boards within a few thousand
  // states; otherwise the satisfiability race looks for a filling that colours some cell otherwise: none proves
  // the first one the only one, without listing the ways lines can run. Should the race run out of decisions,
  // the line search counts on with the rest of the budget.
  SolveOptions one = options;
  one.stopAtFirst = true;
  SolveResult first = firstFilling(puzzle, one);
  if (first.count == 0) return first;
  SolveOptions quick = after(options, first.nodes);
  quick.nodeBudget = std::min(quick.nodeBudget, kQuickCountStates);
  const SolveResult counted = searchLinks(puzzle, quick, {}, first.solution);
  if (!counted.capped || quick.nodeBudget == 0) return addEffort(counted, first);
  first.nodes += counted.nodes;
  const SatFilling other = findFilling(puzzle, satDecisions(options, first.nodes), Touching::Allowed, first.solution);
  first.nodes += other.decisions;
  if (other.outcome == SatFilling::Outcome::Found) first.count = 2;
  if (other.outcome != SatFilling::Outcome::Unknown) return first;
  const SolveOptions rest = after(options, first.nodes);
  if (rest.nodeBudget == 0) {
    first.capped = true;
    return first;
  }
  return addEffort(searchLinks(puzzle, rest, {}, first.solution), first);
}

SolveResult rateLinks(std::string_view board, std::uint64_t nodeBudget) {
  if (boardProblem(board)) return {};
  const std::string puzzle = puzzleOf(board);
  if (puzzleProblem(puzzle)) return {};
  SolveOptions options;
  options.nodeBudget = nodeBudget;
  return searchLinks(puzzle, options, {.rating = true});
}

std::string solveLine(int level, const SolveResult& result) {
  std::string count = std::to_string(result.count);
  if (result.capped) count = result.count == 0 ? "?" : count + "+";
  return "Level " + std::to_string(level) + ": " + count + " " +
         (result.count > 0 ? result.solution : std::string("-"));
}

}  // namespace tw::link
