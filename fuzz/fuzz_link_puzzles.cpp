// Link puzzle files as the solver tool reads them, and the solver on the small boards among them.
#include <string>
#include <variant>

#include "fuzz_support.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/link_solver.h"
#include "rules/text_lines.h"

namespace {

// Boards up to this side are solved; larger ones are only read (their search is long, not wrong).
constexpr int kSolvedSide = 7;
// The budget applies to each board separately, so an input holding several small puzzles can spend
// it once for each of them.
constexpr std::uint64_t kNodeBudget = 20000;

// Called only for a count above zero. The size check has to come first, because the loop indexes
// the solution by the puzzle's cells.
void checkSolution(const std::string& puzzle, const tw::link::SolveResult& r) {
  fuzz::require(r.solution.size() == puzzle.size(), "a solution fills the board", puzzle);
  fuzz::require(!tw::link::boardProblem(r.solution), "a solution is a link board", r.solution);
  for (std::size_t i = 0; i < puzzle.size(); ++i) {
    fuzz::require(r.solution[i] != tw::link::kEmpty, "a solution covers every cell", r.solution);
    // Only dots are compared with the puzzle; what the solver put in the other cells is left to
    // the board check above.
    if (tw::link::isUpper(puzzle[i]))
      fuzz::require(r.solution[i] == puzzle[i], "a solution keeps the dots", r.solution);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const long lines = static_cast<long>(tw::textLines(in).size());
  auto read = tw::link::readPuzzles(in);
  if (auto* err = std::get_if<tw::link::ReadError>(&read)) {
    fuzz::require(err->line >= 0 && err->line <= lines, "an error names a line of the file or none", err->text());
    return 0;
  }
  for (const tw::link::PuzzleRecord& record : std::get<std::vector<tw::link::PuzzleRecord>>(read)) {
    if (auto* bad = std::get_if<tw::link::ReadError>(&record)) {
      fuzz::require(bad->line >= 1 && bad->line <= lines, "a bad record names a line of the file", bad->text());
      // A bad record does not end the run: the puzzles after it are still checked and solved.
      continue;
    }
    const tw::link::Puzzle& p = std::get<tw::link::Puzzle>(record);
    fuzz::require(p.line >= 1 && p.line <= lines, "a puzzle's header is a line of the file", in);
    fuzz::require(!tw::link::puzzleProblem(p.board), "every puzzle read passes the puzzle check", p.board);
    // An 8 x 8 board stops here, after its header line and its dots have been checked; a 7 x 7 one
    // is still solved.
    if (tw::link::boardSide(p.board.size()) > kSolvedSide) continue;
    tw::link::SolveOptions options;
    options.nodeBudget = kNodeBudget;
    tw::link::SolveResult r = tw::link::solveLinks(p.board, options);
    fuzz::require(r.count >= 0 && r.count <= 2, "a count is 0, 1 or 2", p.board);
    // Counts 1 and 2 both have to come with a full solution.
    if (r.count > 0) checkSolution(p.board, r);
    else fuzz::require(r.solution.empty(), "no solution, no board", p.board);
  }
  return 0;
}
