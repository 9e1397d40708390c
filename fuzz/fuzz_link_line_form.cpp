// Link levels in line form (the collections of the two link passes): one level by number, and both passes.
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/link_passes.h"
#include "rules/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int level = static_cast<int>(fuzz::takeByte(in) % 130);
  const std::vector<std::string_view> lines = tw::textLines(in);
  const long count = static_cast<long>(lines.size());

  auto read = tw::link::readLineForm(lines, level);
  if (auto* err = std::get_if<tw::link::ReadError>(&read)) {
    fuzz::require(err->line >= 0 && err->line <= count, "an error names a line of the text or none", err->text());
  } else {
    const tw::link::LineFormLevel& found = std::get<tw::link::LineFormLevel>(read);
    fuzz::require(found.boardLine >= 1 && found.boardLine <= count, "the board is a line of the text", in);
    if (auto problem = tw::link::boardProblem(found.board)) fuzz::require(!problem->empty(), "a problem says why", in);
  }

  tw::link::PassResult check = tw::link::runCheckPass(in);
  if (check.error) fuzz::require(check.error->line >= 0 && check.error->line <= count, "a pass error names a line", in);
  else fuzz::require(!check.log.empty() && check.log.back() == "Done!!", "a finished pass ends its log", in);
  tw::link::PairCountResult pairs = tw::link::runPairCountPass(in);
  fuzz::require(pairs.pass.error.has_value() == pairs.line.empty(), "a pair count gives its line or an error", in);
  return 0;
}
