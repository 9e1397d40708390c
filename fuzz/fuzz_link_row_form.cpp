// Link levels in row form (the link player's collection): one level read by its number, and its board checked.
// A board read, written again as the generator writes a record, reads back as its puzzle with the board as
// the solution rows.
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
  fuzz::require(!found.rows.empty(), "a record read has board rows", in);
  std::string joined;
  for (const std::string& row : found.rows) joined += row;
  fuzz::require(joined == found.board, "the board is its rows", in);
  if (tw::link::boardProblem(found.board)) return 0;
  const std::string puzzle = tw::link::puzzleOf(found.board);
  fuzz::require(puzzle.size() == found.board.size(), "a puzzle keeps the board size", found.board);

  const std::string record = tw::link::rowFormRecord(level, found.board);
  auto again = tw::link::readRowForm(record, level);
  const auto* back = std::get_if<tw::link::RowFormLevel>(&again);
  fuzz::require(back != nullptr, "a record written reads back", record);
  fuzz::require(back->board == puzzle && back->headerLine == 1, "a record written reads back as its puzzle", record);
  std::string solution;
  for (const std::string& row : back->solutionRows) solution += row;
  fuzz::require(solution == found.board, "a record written keeps the board as its solution", record);
  return 0;
}
