// Link levels in line form (the collections of the two link passes): one level by number, and both passes.
// A board read, written again as a line-form record, reads back the same, and as solver input it is the
// puzzle of that board.
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
    fuzz::require(!tw::link::boardProblem(found.board), "a board read is a link board", found.board);
    const std::string record = tw::link::lineFormRecord(level, found.board);
    auto again = tw::link::readLineForm(tw::textLines(record), level);
    const auto* back = std::get_if<tw::link::LineFormLevel>(&again);
    fuzz::require(back && back->board == found.board && back->boardLine == 2, "a record written reads back", record);
    const std::string puzzle = tw::link::puzzleOf(found.board);
    auto puzzles = tw::link::readPuzzles(record);
    const auto* records = std::get_if<std::vector<tw::link::PuzzleRecord>>(&puzzles);
    fuzz::require(records && records->size() == 1, "a record written is one solver record", record);
    const auto* read = std::get_if<tw::link::Puzzle>(&records->front());
    fuzz::require(read != nullptr || tw::link::puzzleProblem(puzzle), "the solver takes the record of a puzzle",
                  record);
    if (read)
      fuzz::require(read->board == puzzle && read->level == level && read->line == 1,
                    "the solver reads the record's puzzle", record);
  }

  // Both passes over the text as their collection. The pair counts can write nowhere: a pass that reads every
  // level must then fail at its write, naming the file, with no "Done!!".
  std::vector<std::string> log;
  const std::string copy(in);
  tw::link::LinkIo io;
  io.readResource = [&copy](const std::string&) { return std::optional<std::string>(copy); };
  io.log = [&log](const std::string& line) { log.push_back(line); };
  io.dataDir = "/nonexistent-folder-of-the-fuzz-target";
  tw::link::CheckLinksRun check(io);
  if (tw::runToEnd(check) == tw::StepResult::Failed) {
    fuzz::require(check.readError() && check.readError()->line >= 0 && check.readError()->line <= count,
                  "a pass error names a line", in);
    fuzz::require(log.back() == check.report().error, "a failure's line is the last logged", in);
  } else {
    fuzz::require(!log.empty() && log.back() == "Done!!", "a finished pass ends its log", in);
  }
  log.clear();
  tw::link::CountPairsRun pairs(io);
  fuzz::require(tw::runToEnd(pairs) == tw::StepResult::Failed, "the pair counts cannot be written", in);
  fuzz::require(pairs.readError() || pairs.report().error.find("DunmereLevelLineData.txt") != std::string::npos,
                "a pair count fails reading, or at its write naming the file", pairs.report().error);
  fuzz::require(pairs.readError() || pairs.line().ends_with(",}"), "a counted pass has its line", pairs.line());
  for (const std::string& line : log) fuzz::require(line != "Done!!", "no Done after a failure", in);
  return 0;
}
