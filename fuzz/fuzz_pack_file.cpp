// A whole level pack file: the line-by-line check the level tools run, and the record lookup by level number.
#include <string>

#include "rules/basics.h"
#include "rules/checker.h"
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

  const std::vector<std::string_view> views = tw::textLines(in, {.keepCarriageReturns = true, .keepEmptyLast = true});
  const std::vector<std::string> pieces(views.begin(), views.end());
  for (const std::string& piece : pieces) tw::withoutLineEnd(piece);
  if (auto at = tw::findLevelRecord(pieces, level))
    fuzz::require(*at < pieces.size(), "a found record lies in the text", in);
  return 0;
}
