// Level checks: format first (via the parser), then the solver's count of covering paths.
#include "rules/checker.h"

#include <algorithm>

#include "rules/generator.h"
#include "rules/level.h"
#include "rules/solver.h"
#include "rules/text_lines.h"

namespace tw::content {

// Judges level text line by line and sums up the result. A line is parsed first and only a
// well-formed one is solved; checkLevelText runs that check on each line, collecting problems by
// line number and the spread of sides and difficulties over the good lines, and summaryLine words
// those totals.
LineCheck checkLevelLine(std::string_view line, bool requireUnique) {
  LineCheck check;
  ParsedLevel parsed = parseLevel(line);
  if (!parsed.level) {
    check.reason = parsed.error;
    return check;
  }
  const Level& level = *parsed.level;
  const SolveResult solved = solve(level, 2);
  if (solved.solutions != 1 && requireUnique) {
    // The stored path is a solution, so another one exists; show it in level form to paste and replay.
    const auto other = std::find_if(solved.paths.begin(), solved.paths.end(),
                                    [&](const std::vector<int>& path) { return path != level.path; });
    check.reason = "more than one solution, another is " + formatLevel(Level{level.n, level.cells, *other});
    return check;
  }
  check.ok = true;
  // Can be false only when requireUnique is off, as the branch above has otherwise returned.
  check.unique = solved.solutions == 1;
  check.side = level.n;
  check.difficulty = levelDifficulty(level);
  return check;
}

TextCheck checkLevelText(std::string_view text, bool requireUnique) {
  TextCheck result;
  bool first = true;
  // Carriage returns stay on their lines, so that the line check names them.
  const std::vector<std::string_view> lines = textLines(text, {.keepCarriageReturns = true});
  for (std::string_view line : lines) {
    // Read before levels is raised, so it holds for each line but the last, which depends on the
    // text's final character.
    const bool terminated = result.levels + 1 < static_cast<int>(lines.size()) || text.ends_with('\n');
    ++result.levels;

    LineCheck check = checkLevelLine(line, requireUnique);
    // Only a good line gets this reason; a bad last line keeps its own.
    if (check.ok && !terminated) check = LineCheck{false, "no newline at the end of the last line"};
    if (!check.ok) {
      // Bad lines still count in levels, which doubles as the line number, but leave the ranges
      // and the ambiguous count alone.
      result.problems.push_back({result.levels, std::move(check.reason)});
      continue;
    }
    if (!check.unique) ++result.ambiguous;
    // The first good line sets both ends of each range; starting from the default 0 would hold the
    // minimum at 0. With no good line the ranges stay 0.
    if (first) {
      result.minSide = result.maxSide = check.side;
      result.minDifficulty = result.maxDifficulty = check.difficulty;
      first = false;
    }
    result.minSide = std::min(result.minSide, check.side);
    result.maxSide = std::max(result.maxSide, check.side);
    result.minDifficulty = std::min(result.minDifficulty, check.difficulty);
    result.maxDifficulty = std::max(result.maxDifficulty, check.difficulty);
  }
  return result;
}

// The problems are not mentioned, though their lines are in the level count. With 300 levels and 2
// ambiguous, the middle reads "300 levels, 2 with more than one solution".
std::string summaryLine(std::string_view file, const TextCheck& check) {
  auto size = [](int side) { return std::to_string(side) + "x" + std::to_string(side); };
  std::string line(file);
  std::string solutions = check.levels == 1 ? " level, with one solution" : " levels, each with one solution";
  if (check.ambiguous > 0)
    solutions = (check.levels == 1 ? " level" : " levels") + std::string(", ") + std::to_string(check.ambiguous) +
                " with more than one solution";
  line += ": " + std::to_string(check.levels) + solutions + "; boards " + size(check.minSide) + " to " +
          size(check.maxSide) + "; difficulty " + std::to_string(check.minDifficulty) + " to " +
          std::to_string(check.maxDifficulty);
  return line;
}

}  // namespace tw::content
