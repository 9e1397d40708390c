// A whole level pack file: the line-by-line check the level tools run, and the record lookup by level number.
// The whole-file check agrees with the check of each line, and the good lines, written again by the level
// formatter, make a pack whose every line is good and reads back as the same level.
#include <string>

#include "rules/basics.h"
#include "rules/checker.h"
#include "rules/level.h"
#include "rules/text_lines.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int level = static_cast<int>(fuzz::takeByte(in)) - 8;
  const long lines = fuzz::lineCount(in);

  tw::content::TextCheck check = tw::content::checkLevelText(in, false);
  fuzz::require(check.levels == lines, "every line is read once", in);
  int previous = 0;
  for (const tw::content::LineProblem& p : check.problems) {
    fuzz::require(p.line > previous && p.line <= lines, "problems name the lines in order", in);
    fuzz::require(!p.reason.empty(), "a problem says what is wrong", in);
    previous = p.line;
  }
  if (check.problems.size() < static_cast<std::size_t>(check.levels)) tw::content::summaryLine("pack.txt", check);

  // Line by line: a problem exactly where the line check finds one (or the last line has no line feed).
  const std::vector<std::string_view> textLines = tw::textLines(in, {.keepCarriageReturns = true});
  std::size_t next = 0;
  int ambiguous = 0;
  std::string formatted;
  std::vector<tw::content::Level> levels;
  for (std::size_t i = 0; i < textLines.size(); ++i) {
    const tw::content::LineCheck line = tw::content::checkLevelLine(textLines[i], false);
    const bool last = i + 1 == textLines.size() && !in.ends_with('\n');
    const bool named = next < check.problems.size() && check.problems[next].line == static_cast<int>(i) + 1;
    fuzz::require(named == (!line.ok || last), "the file check names the lines the line check refuses", textLines[i]);
    next += named;
    if (!line.ok) continue;
    ambiguous += !line.unique && !last;
    const tw::content::ParsedLevel parsed = tw::content::parseLevel(textLines[i]);
    fuzz::require(parsed.level.has_value(), "a good line parses", textLines[i]);
    levels.push_back(*parsed.level);
    formatted += tw::content::formatLevel(*parsed.level) + "\n";
  }
  fuzz::require(ambiguous == check.ambiguous, "the file check counts the levels with several solutions", in);

  // The good lines written again: every line good, each the level it was.
  const tw::content::TextCheck again = tw::content::checkLevelText(formatted, false);
  fuzz::require(again.problems.empty() && again.levels == static_cast<int>(levels.size()),
                "good lines written again are all good", formatted);
  std::size_t k = 0;
  for (std::string_view written : tw::textLines(formatted)) {
    const tw::content::ParsedLevel back = tw::content::parseLevel(written);
    fuzz::require(back.level && *back.level == levels[k++], "a line written again reads back as its level", written);
  }

  const std::vector<std::string_view> views = tw::textLines(in, {.keepCarriageReturns = true, .keepEmptyLast = true});
  const std::vector<std::string> pieces(views.begin(), views.end());
  for (const std::string& piece : pieces) tw::withoutLineEnd(piece);
  if (auto at = tw::findLevelRecord(pieces, level))
    fuzz::require(*at < pieces.size(), "a found record lies in the text", in);
  return 0;
}
