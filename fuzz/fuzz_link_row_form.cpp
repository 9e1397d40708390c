// Link levels in row form (the link player's collection): one level read by its number, and its board checked.
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int level = static_cast<int>(fuzz::takeByte(in) % 40);
  const long lines = static_cast<long>(tw::textLines(in).size());
  auto read = tw::link::readRowForm(in, level);
  if (auto* err = std::get_if<tw::link::ReadError>(&read)) {
    fuzz::require(err->line >= 0 && err->line <= lines, "an error names a line of the text or none", err->text());
    fuzz::require(!err->message.empty(), "an error says what is wrong", in);
    return 0;
  }
  const tw::link::RowFormLevel& found = std::get<tw::link::RowFormLevel>(read);
  fuzz::require(found.headerLine >= 1 && found.headerLine <= lines, "the header is a line of the text", in);
  if (!tw::link::boardProblem(found.board)) {
    std::string puzzle = tw::link::puzzleOf(found.board);
    fuzz::require(puzzle.size() == found.board.size(), "a puzzle keeps the board size", found.board);
  }
  return 0;
}
