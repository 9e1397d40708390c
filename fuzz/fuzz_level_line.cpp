// One line of a level pack: the path level string parser, its checks, and what the play screen reads of a line.
// A level that parses is solvable: the solver finds its stored path among the paths that cover every cell
// once, the checker calls it unique exactly when that is the only one, and the play screen reads the same
// board and path from the line.
#include <algorithm>
#include <string>

#include "rules/board.h"
#include "rules/checker.h"
#include "rules/level.h"
#include "rules/play_rules.h"
#include "rules/solver.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line = fuzz::text(data, size);
  tw::content::ParsedLevel parsed = tw::content::parseLevel(line);
  fuzz::require(parsed.level.has_value() != !parsed.error.empty(), "a parse gives a level or an error, not both");
  if (parsed.level) {
    const tw::content::Level& level = *parsed.level;
    fuzz::require(level.n >= 1 && level.n <= tw::content::kMaxSide, "a parsed board has a supported side", line);
    fuzz::require(tw::content::isHamiltonianPath(level.n, level.cells, level.path), "a parsed path covers the board",
                  line);
    tw::content::ParsedLevel again = tw::content::parseLevel(tw::content::formatLevel(level));
    fuzz::require(again.level && *again.level == level, "a formatted level parses back to itself", line);
    tw::content::canonicalKey(level);
    tw::content::LineCheck check = tw::content::checkLevelLine(line, false);
    fuzz::require(check.ok && check.reason.empty() && check.side == level.n, "a level that parses passes the check",
                  line);

    const tw::content::SolveResult solved = tw::content::solve(level, 2);
    fuzz::require(solved.solutions >= 1 && solved.solutions == static_cast<int>(solved.paths.size()),
                  "a level that parses has a solution", line);
    for (const std::vector<int>& path : solved.paths)
      fuzz::require(!path.empty() && path[0] == level.path[0] &&
                        tw::content::isHamiltonianPath(level.n, level.cells, path),
                    "a solution starts at the start and covers every cell once", line);
    fuzz::require(solved.solutions > 1 || solved.paths[0] == level.path, "a single solution is the stored path", line);
    fuzz::require(check.unique == (solved.solutions == 1), "the check calls a level unique when it has one solution",
                  line);
    fuzz::require(tw::content::checkLevelLine(line, true).ok == check.unique, "a unique check refuses the others",
                  line);

    // What the play screen reads of the same line: the board it lays out, or why it cannot.
    const tw::play::PlayableLine playable = tw::play::playableLevelLine(line);
    fuzz::require(playable.error.empty() == (level.n <= tw::play::kMaxPlayableSide),
                  "a level that parses can be played when it fits the screen", line);
    if (playable.error.empty()) {
      fuzz::require(tw::boardDimension(playable.text) == level.n, "the play screen reads the same side", line);
      fuzz::require(tw::solutionCells(playable.text) == level.path, "the play screen reads the same path", line);
    }
  } else {
    fuzz::require(!tw::content::checkLevelLine(line, false).ok, "a line that does not parse is refused", line);
  }
  // The play screen lays out any line it is given.
  int n = tw::boardDimension(line);
  fuzz::require(static_cast<std::size_t>(n) * n <= line.size(), "the board side fits the line", line);
  for (int cell : tw::solutionCells(line))
    fuzz::require(cell >= 0 && static_cast<std::size_t>(cell) < line.size(), "a solution cell lies on the line", line);
  return 0;
}
