// The link solver and its satisfiability search against a plain reference search on random small puzzles,
// and their answers on boards that only self-touching lines solve, boards it refuses and searches it must cut
// short.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>
#include <string>

#include "rules/random.h"
#include "rules/link_board.h"
#include "rules/link_generator.h"
#include "rules/link_sat.h"
#include "rules/link_solver.h"

namespace tw::link {
namespace {

// Every filling, found by trying every simple path for each colour in turn, with no pruning at all.
// Fillings are told apart by their cells, so two paths over the same cells count once.
class Reference {
 public:
  explicit Reference(const std::string& puzzle) : board_(puzzle), n_(boardSide(puzzle.size())) {
    for (int colour = 0; colour < kColourCount; ++colour) {
      const char dot = static_cast<char>('A' + colour);
      const auto first = board_.find(dot);
      if (first != std::string::npos) ends_.push_back({static_cast<int>(first), static_cast<int>(board_.rfind(dot))});
    }
    place(0);
  }
  const std::set<std::string>& fillings() const { return fillings_; }

 private:
  void place(std::size_t colour) {
    if (colour == ends_.size()) {
      if (board_.find(kEmpty) == std::string::npos) fillings_.insert(board_);
      return;
    }
    walk(colour, ends_[colour].first);
  }

  void walk(std::size_t colour, int at) {
    const int r = at / n_, c = at % n_;
    const int around[4] = {c + 1 < n_ ? at + 1 : -1, c > 0 ? at - 1 : -1, r + 1 < n_ ? at + n_ : -1,
                           r > 0 ? at - n_ : -1};
    for (int next : around) {
      if (next < 0) continue;
      if (next == ends_[colour].second) {
        place(colour + 1);
      } else if (board_[next] == kEmpty) {
        board_[next] = static_cast<char>('a' + colour);
        walk(colour, next);
        board_[next] = kEmpty;
      }
    }
  }

  std::string board_;
  int n_;
  std::vector<std::pair<int, int>> ends_;
  std::set<std::string> fillings_;
};

// A random puzzle: `pairs` pairs of dots on distinct random cells of an n x n board.
std::string randomPuzzle(content::Rng& rng, int n, int pairs) {
  std::string puzzle(n * n, kEmpty);
  for (int colour = 0; colour < pairs; ++colour) {
    for (int dot = 0; dot < 2; ++dot) {
      int cell;
      do cell = rng.below(n * n);
      while (puzzle[cell] != kEmpty);
      puzzle[cell] = static_cast<char>('A' + colour);
    }
  }
  return puzzle;
}

TEST(LinkSolver, AgreesWithThePlainSearchOnRandomPuzzles) {
  content::Rng rng(99);
  int solvable = 0, unique = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = trial % 2 ? 4 : 5;
    const std::string puzzle = randomPuzzle(rng, n, 2 + rng.below(n == 4 ? 3 : 4));
    const Reference reference(puzzle);
    const auto& fillings = reference.fillings();
    const int expected = static_cast<int>(std::min<std::size_t>(fillings.size(), 2));
    const SolveResult counted = solveLinks(puzzle);
    ASSERT_EQ(counted.count, expected) << "puzzle " << puzzle;
    const SolveResult first = solveLinks(puzzle, true);
    ASSERT_EQ(first.count, std::min(expected, 1)) << "puzzle " << puzzle << " with --first";
    if (expected == 0) {
      EXPECT_EQ(counted.solution, "") << puzzle;
      continue;
    }
    ++solvable;
    EXPECT_TRUE(fillings.count(counted.solution)) << "puzzle " << puzzle << " gave " << counted.solution;
    EXPECT_TRUE(fillings.count(first.solution)) << "puzzle " << puzzle << " gave " << first.solution;
    unique += expected == 1;
  }
  // The random puzzles must exercise all three answers.
  EXPECT_GT(unique, 10);
  EXPECT_GT(solvable - unique, 10);
}

// The solver's count, and its first solution, against the plain search's on `puzzle`, whose answer is counted in
// `answers`; a board the plain search cannot settle within `budget` states is passed over.
void compareWithPlainSearch(const std::string& puzzle, std::uint64_t budget, int (&answers)[3]) {
  const SolveResult plain = rateLinks(puzzle, budget);
  if (plain.capped) return;
  ++answers[plain.count];
  for (bool first : {false, true}) {
    const SolveResult result = solveLinks(puzzle, first);
    ASSERT_EQ(result.count, first ? std::min(plain.count, 1) : plain.count) << "puzzle " << puzzle << " " << first;
    if (plain.count == 1) {
      EXPECT_EQ(result.solution, plain.solution) << "puzzle " << puzzle;
    }
  }
}

TEST(LinkSolver, AgreesWithThePlainSearchTheGeneratorRatesBy) {
  // Boards too large for the reference: the probing, two-phase search against the plain one.
  // Half are random dots (mostly no solution), half the puzzles of random fillings (one or more).
  content::Rng rng(7);
  int answers[3] = {};
  for (int trial = 0; trial < 600; ++trial) {
    const int n = 6 + trial % 3;
    std::string puzzle = randomPuzzle(rng, n, n - 2 + rng.below(4));
    if (trial % 2) {
      BoardSpec spec;
      spec.side = n;
      const auto solved = randomFilling(spec, rng);
      if (!solved) continue;
      puzzle = puzzleOf(*solved);
    }
    compareWithPlainSearch(puzzle, 200'000, answers);
    if (HasFatalFailure()) return;
  }
  for (int count = 0; count < 3; ++count) EXPECT_GT(answers[count], 10) << count;
}

TEST(LinkSolver, AgreesWithThePlainSearchOnLargeBoards) {
  // 9x9 to 12x12 boards, past the first two words of the bitboards the search keeps: the puzzles of
  // random fillings (one or more solutions) and random dots (mostly none).
  content::Rng rng(23);
  int answers[3] = {};
  for (int trial = 0; trial < 80; ++trial) {
    BoardSpec spec;
    spec.side = 9 + trial % 4;
    spec.minPairs = spec.side - 1;
    spec.maxPairs = std::min(16, spec.side + 2);
    const auto solved = randomFilling(spec, rng);
    if (!solved) continue;
    const std::string puzzle = trial % 2 ? puzzleOf(*solved)
                                         : randomPuzzle(rng, spec.side, spec.side - 2 + rng.below(4));
    compareWithPlainSearch(puzzle, 100'000, answers);
    if (HasFatalFailure()) return;
  }
  for (int count = 0; count < 3; ++count) EXPECT_GT(answers[count], 3) << count;
}

// The rating's effort figures order the shipped collections, so they must never move: the count and the
// effort on fixed boards of 5x5 to 11x11 (unique, several fillings, none, and one cut short by its budget).
TEST(LinkSolver, TheRatingsEffortStaysTheSame) {
  constexpr std::uint64_t kUnlimited = ~std::uint64_t{0};
  struct Case {
    const char* puzzle;
    std::uint64_t budget;
    int count;
    std::uint64_t nodes, analyses;
    bool capped;
  };
  const Case cases[] = {
      {"A######C#B######A#B#C####", kUnlimited, 2, 5, 4, false},
      {"#BB#########D#####C####A##D#AC######", kUnlimited, 0, 57, 43, false},
      {"AC####E######B#######CE#A##B########D###D########", kUnlimited, 1, 7, 15, false},
      {"C#F#####C############F####E#B##B################A##A####D####E#D", kUnlimited, 0, 967, 1009, false},
      {"A#########GE#F###D##EDF###C#####C##H###B######H###G##A#########B", kUnlimited, 1, 9, 14, false},
      {"B#######A#G####F#####D####A########E#####F##H####G#########C###B##E###D#C#######H", kUnlimited, 1, 3957, 3603,
       false},
      {"####B###A##H########G###C#####DH#B#AC#######E##########FG##DE####F###############", kUnlimited, 2, 686, 677,
       false},
      {"#########J######H#E#####A#G#H##B######G##J##C##B#######C###F###I###EF###D######D#########I#########A",
       kUnlimited, 2, 178, 217, false},
      {"J###IG#####CD############J#FI#####E##H#####F##G#H##D##################B######CB####A######AE########",
       kUnlimited, 1, 849, 815, false},
      {"####################I##GJ#####G###F####H#######D##C#J##########I####EB##H#F###############ED###A#B######C##########A#####",
       kUnlimited, 1, 10414, 9704, false},
      {"B###########C#B##E############F##A###F#J###J####G####D########K##D####H############I##########E#IH###CA#K###############G",
       kUnlimited, 2, 5021, 3945, false},
      {"########B#####A##EE########H##################F#A#######I########B#####G##D#####C###F######D#H##############IG###C#######",
       5000, 0, 5001, 4723, true},
  };
  for (const Case& c : cases) {
    const SolveResult rated = rateLinks(c.puzzle, c.budget);
    EXPECT_EQ(rated.count, c.count) << c.puzzle;
    EXPECT_EQ(rated.nodes, c.nodes) << c.puzzle;
    EXPECT_EQ(rated.analyses, c.analyses) << c.puzzle;
    EXPECT_EQ(rated.capped, c.capped) << c.puzzle;
  }
}

// Whether `solution` fills `puzzle`: the same dots, every cell coloured, and each colour's cells one line
// that never touches itself (each dot has one neighbour of its colour, every other cell two, all joined).
bool fillsWithoutTouching(const std::string& puzzle, const std::string& solution) {
  if (solution.size() != puzzle.size() || puzzleOf(solution) != puzzle) return false;
  const int n = boardSide(puzzle.size());
  auto same = [&](int a, int b) { return toUpper(solution[a]) == toUpper(solution[b]); };
  auto around = [&](int k) {
    std::vector<int> cells;
    if (k % n + 1 < n) cells.push_back(k + 1);
    if (k % n > 0) cells.push_back(k - 1);
    if (k + n < n * n) cells.push_back(k + n);
    if (k >= n) cells.push_back(k - n);
    return cells;
  };
  for (int k = 0; k < n * n; ++k) {
    if (colourIndex(solution[k]) < 0) return false;
    int alike = 0;
    for (int q : around(k)) alike += same(k, q);
    if (alike != (isUpper(solution[k]) ? 1 : 2)) return false;
  }
  for (int k = 0; k < n * n; ++k) {
    if (!isUpper(solution[k]) || solution.find(solution[k]) != static_cast<std::size_t>(k)) continue;
    // Walk the line from its first dot: it must reach the other dot over every cell of its colour.
    int previous = -1, at = k, length = 1;
    while (at == k || !isUpper(solution[at])) {
      int next = -1;
      for (int q : around(at)) {
        if (q != previous && same(at, q)) next = q;
      }
      previous = at, at = next, ++length;
    }
    if (length != static_cast<int>(std::count_if(solution.begin(), solution.end(),
                                                 [&](char c) { return toUpper(c) == solution[k]; }))) {
      return false;
    }
  }
  return true;
}

TEST(LinkSolver, FindsAFillingOfEveryGoodLargeBoard) {
  // Random fillings of 12x12 to 15x15 boards with lines that never touch themselves, as the generator
  // makes them: the last rows lie in the last words of the bitboards.
  content::Rng rng(31);
  int boards = 0;
  for (int trial = 0; trial < 400 && boards < 24; ++trial) {
    BoardSpec spec;
    spec.side = 12 + trial % 4;
    spec.minPairs = spec.side - 1;
    spec.maxPairs = 16;
    const auto solved = randomFilling(spec, rng);
    if (!solved || !linesTouchOnlyAlongThemselves(*solved)) continue;
    ++boards;
    const std::string puzzle = puzzleOf(*solved);
    const SolveResult result = solveLinks(puzzle, true);
    ASSERT_EQ(result.count, 1) << "puzzle " << puzzle;
    EXPECT_TRUE(fillsWithoutTouching(puzzle, result.solution)) << "puzzle " << puzzle << " gave " << result.solution;
    // The satisfiability search alone, which the line search hands the boards it does not solve at once.
    const SatFilling filling = findFilling(puzzle, 1'000'000);
    ASSERT_EQ(filling.outcome, SatFilling::Outcome::Found) << "puzzle " << puzzle;
    EXPECT_TRUE(fillsWithoutTouching(puzzle, filling.solution)) << "puzzle " << puzzle << " gave " << filling.solution;
  }
  EXPECT_EQ(boards, 24);
}

TEST(LinkSolver, TheSatisfiabilitySearchFindsAFillingExactlyWhenThereIsOne) {
  // Random dots, which seldom have a filling, and the generator's boards, which always have one.
  content::Rng rng(23);
  int found = 0, none = 0, touching = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 4 + trial % 3;
    std::string puzzle = randomPuzzle(rng, n, 2 + rng.below(n));
    if (trial % 2 == 1) {
      BoardSpec spec;
      spec.side = n;
      spec.minPairs = 2;
      spec.maxPairs = n;
      const auto solved = randomFilling(spec, rng);
      if (!solved) continue;
      puzzle = puzzleOf(*solved);
    }
    const Reference reference(puzzle);
    const auto& fillings = reference.fillings();
    const bool some = std::any_of(fillings.begin(), fillings.end(),
                                  [&](const std::string& f) { return fillsWithoutTouching(puzzle, f); });
    const SatFilling filling = findFilling(puzzle, 1'000'000);
    ASSERT_NE(filling.outcome, SatFilling::Outcome::Unknown) << puzzle;
    ASSERT_EQ(filling.outcome == SatFilling::Outcome::Found, some) << puzzle;
    if (some) {
      EXPECT_TRUE(fillsWithoutTouching(puzzle, filling.solution)) << puzzle << " gave " << filling.solution;
    }
    ++(some ? found : none);
    // Lines that may touch themselves: any filling of the reference's.
    const SatFilling any = findFilling(puzzle, 1'000'000, Touching::Allowed);
    ASSERT_NE(any.outcome, SatFilling::Outcome::Unknown) << puzzle;
    ASSERT_EQ(any.outcome == SatFilling::Outcome::Found, !fillings.empty()) << puzzle;
    if (!fillings.empty()) {
      EXPECT_EQ(fillings.count(any.solution), 1u) << puzzle << " gave " << any.solution;
    }
    touching += !some && !fillings.empty();
  }
  EXPECT_GT(touching, 0) << "some boards are filled only by lines that touch themselves";
  EXPECT_GT(found, 20);
  EXPECT_GT(none, 20);
  // A's only line over the whole board touches itself wherever it turns: none without touching.
  EXPECT_EQ(findFilling("A###A###########", 1'000'000).outcome, SatFilling::Outcome::None);
  EXPECT_EQ(findFilling("A###A###########", 1'000'000, Touching::Allowed).outcome, SatFilling::Outcome::Found);
}

TEST(LinkSolver, TheSatisfiabilityRaceGivesTheSameFillingOnEveryRunAndStopsAtItsBudget) {
  // Which search of the race wins on a large board must not decide the filling, nor the effort counted.
  content::Rng rng(41);
  int checked = 0;
  for (int trial = 0; trial < 400 && checked < 6; ++trial) {
    BoardSpec spec;
    spec.side = 15;
    spec.minPairs = 12;
    spec.maxPairs = 16;
    const auto solved = randomFilling(spec, rng);
    if (!solved || !linesTouchOnlyAlongThemselves(*solved)) continue;
    const std::string puzzle = puzzleOf(*solved);
    const SatFilling first = findFilling(puzzle, 1'000'000);
    if (first.outcome != SatFilling::Outcome::Found) continue;
    ++checked;
    EXPECT_TRUE(fillsWithoutTouching(puzzle, first.solution)) << puzzle;
    for (int again = 0; again < 3; ++again) {
      const SatFilling next = findFilling(puzzle, 1'000'000);
      EXPECT_EQ(next.solution, first.solution) << puzzle;
      EXPECT_EQ(next.decisions, first.decisions) << puzzle;
    }
    // One decision fewer than the quickest search needed: none of them gets there.
    if (first.decisions > 0) {
      EXPECT_EQ(findFilling(puzzle, first.decisions - 1).outcome, SatFilling::Outcome::Unknown) << puzzle;
    }
  }
  EXPECT_GE(checked, 2);
}

TEST(LinkSolver, ABoardWithNoFillingIsProvenSoWithinASmallBudget) {
  // Random dots on a 15x15 board: the line searches alone stop at a million states without an answer.
  const std::string board =
      "###N###F#####H#"
      "###########L#I#"
      "##########I####"
      "##########O####"
      "###G#A#########"
      "###############"
      "#B###J#K######O"
      "##############F"
      "J##############"
      "E###L######M###"
      "#########A#####"
      "#E#########C###"
      "#######N#B#####"
      "###G####CM#####"
      "#K###DH#####D##";
  SolveOptions options;
  options.nodeBudget = 20'000;
  for (bool first : {false, true}) {
    options.stopAtFirst = first;
    const SolveResult result = solveLinks(board, options);
    EXPECT_EQ(result.count, 0) << first;
    EXPECT_FALSE(result.capped) << first;
    EXPECT_LE(result.nodes, options.nodeBudget) << first;
  }
}

TEST(LinkSolver, ACountTheLineSearchAloneTakesMillionsOfStatesForIsDecidedWithinTheLimit) {
  // The plain line search needs over ten million states to prove this board's one filling the only one.
  const std::string board =
      "#############"
      "#############"
      "##F#######D##"
      "###EK########"
      "###K###CD#B##"
      "#L#####L#####"
      "########C##I#"
      "##G####E##J##"
      "#H###H##AF###"
      "#I####G######"
      "##J##########"
      "#############"
      "######BA#####";
  SolveOptions options;
  options.nodeBudget = 1'000'000;
  const SolveResult result = solveLinks(board, options);
  EXPECT_EQ(result.count, 1);
  EXPECT_FALSE(result.capped);
  EXPECT_LE(result.nodes, options.nodeBudget);
  EXPECT_EQ(result.solution, solveLinks(board, true).solution);
  // Told the filling, the satisfiability search finds no other.
  EXPECT_EQ(findFilling(board, 1'000'000, Touching::Allowed, result.solution).outcome, SatFilling::Outcome::None);
  // On the row form's example, which has two, it finds the other one.
  const std::string example = "A##B#####CC#A##B";
  const SatFilling one = findFilling(example, 1'000'000, Touching::Allowed);
  const SatFilling other = findFilling(example, 1'000'000, Touching::Allowed, one.solution);
  ASSERT_EQ(other.outcome, SatFilling::Outcome::Found);
  EXPECT_NE(other.solution, one.solution);
  EXPECT_EQ(puzzleOf(other.solution), example);
}

TEST(LinkSolver, ABoardWhoseShadesCannotBalanceHasNoFilling) {
  // On a chequered 15x15 board the dark cells are one more, so the pairs with both dots dark must be one more
  // than those with both dots light. Here they are 4 and 2: no filling, though there is room for any line, and
  // the satisfiability search alone runs out of decisions on it.
  const std::string board =
      "###############"
      "###########C###"
      "####HF#########"
      "######B########"
      "######F########"
      "###############"
      "D##############"
      "#####D#####C###"
      "I#B##E#########"
      "######A########"
      "###############"
      "#A####J#####G##"
      "##########H####"
      "##########JG##E"
      "########I######";
  for (bool first : {false, true}) {
    const SolveResult result = solveLinks(board, first);
    EXPECT_EQ(result.count, 0) << first;
    EXPECT_FALSE(result.capped) << first;
  }
  EXPECT_EQ(findFilling(board, 2000, Touching::Allowed).outcome, SatFilling::Outcome::Unknown);
}

TEST(LinkSolver, SelfTouchingLinesCountAsSolutions) {
  // A's only line hugs its own dot (cells 9 and 10 touch), so only the full search finds it.
  for (bool first : {false, true}) {
    const SolveResult result = solveLinks("##BCB##C##A#A###", first);
    EXPECT_EQ(result.count, 1) << first;
    EXPECT_EQ(result.solution, "bbBCBbbCaaAaAaaa") << first;
  }
  // The row-form example has a second filling besides its stored solution: A's line can hug itself too.
  const SolveResult example = solveLinks("A##B#####CC#A##B");
  EXPECT_EQ(example.count, 2);
  // Solved boards are read as their puzzles.
  EXPECT_EQ(solveLinks("bbBCBbbCaaAaAaaa").count, 1);
  // On a chequered 4x4 board a line over all 16 cells ends on both shades: corner to corner is no way.
  // Corner to its lower neighbour has several ways, but they colour the cells alike: one filling.
  EXPECT_EQ(solveLinks("A##############A").count, 0);
  EXPECT_EQ(solveLinks("A###A###########").count, 1);
}

TEST(LinkSolver, RefusesBoardsThatAreNoPuzzles) {
  const std::string cases[] = {
      "A##",                              // not a square
      "A#############AA",                 // a letter on three cells
      "A#######",                         // not a square
      "A" + std::string(254, '#') + "A",  // 16x16
      "A#######A",                        // 3x3
      "A######x#######A",                 // outside the table
  };
  for (const std::string& board : cases) {
    const SolveResult result = solveLinks(board);
    EXPECT_EQ(result.count, 0) << board;
    EXPECT_EQ(result.nodes, 0u) << board;
  }
}

TEST(LinkSolver, NodeBudgetStopsAHugeSearch) {
  // Two pairs of far dots on an empty 15x15 board: far too many ways to list.
  SolveOptions options;
  options.nodeBudget = 2000;
  const std::string board = "ABB" + std::string(221, '#') + "A";
  const SolveResult result = solveLinks(board, options);
  EXPECT_TRUE(result.capped || result.count == 2);
  EXPECT_LE(result.nodes, 2001u);
  // With one colour every way colours the board alike: one filling, proven within the budget.
  const SolveResult alike = solveLinks("A" + std::string(223, '#') + "A", options);
  EXPECT_EQ(alike.count, 1);
  EXPECT_FALSE(alike.capped);
  EXPECT_EQ(solveLine(4, result).rfind("Level 4: ", 0), 0u);
  EXPECT_EQ(solveLine(9, SolveResult{}), "Level 9: 0 -");
  EXPECT_EQ(solveLine(2, SolveResult{1, "AabB", 1, 1, false}), "Level 2: 1 AabB");
}

}  // namespace
}  // namespace tw::link
