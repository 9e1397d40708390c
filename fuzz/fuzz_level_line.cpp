// One line of a level pack: the path level string parser, its checks, and what the play screen reads of a line.
#include <string>

#include "rules/board.h"
#include "rules/checker.h"
#include "rules/level.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view line = fuzz::text(data, size);
  tw::content::ParsedLevel parsed = tw::content::parseLevel(line);
  fuzz::require(parsed.level.has_value() != !parsed.error.empty(), "a parse gives a level or an error, not both");
  if (parsed.level) {
    const tw::content::Level& level = *parsed.level;
    fuzz::require(level.n >= 1 && level.n <= tw::content::kMaxSide, "a parsed board has a supported side", line);
    fuzz::require(tw::content::isHamiltonianPath(level.n, level.cells, level.path), "a parsed path covers the board", line);
    tw::content::ParsedLevel again = tw::content::parseLevel(tw::content::formatLevel(level));
    fuzz::require(again.level && *again.level == level, "a formatted level parses back to itself", line);
    tw::content::canonicalKey(level);
    tw::content::LineCheck check = tw::content::checkLevelLine(line);
    fuzz::require(check.ok != !check.reason.empty(), "a check is good or says why not", line);
  }
  // The play screen lays out any line it is given.
  int n = tw::boardDimension(line);
  fuzz::require(static_cast<std::size_t>(n) * n <= line.size(), "the board side fits the line", line);
  for (int cell : tw::solutionCells(line))
    fuzz::require(cell >= 0 && static_cast<std::size_t>(cell) < line.size(), "a solution cell lies on the line", line);
  return 0;
}
