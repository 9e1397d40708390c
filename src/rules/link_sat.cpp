// The puzzle as clauses: one variable per cell and colour (where lines may touch, per bit of the colour's
// number), and one per pair of neighbouring cells, taken when a line steps across it. Each cell takes one colour; a dot has one taken edge and any other cell two; a taken
// edge joins cells of one colour, and where lines never touch themselves, neighbours of one colour are joined.
// Every colour is then a line between its dots plus, perhaps, loops apart from it: a loop in an answer is
// forbidden by one more clause and the search goes on from what it learnt, until an answer has none.
#include "rules/link_sat.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/sat.h"

namespace tw::link {

namespace {

using Lit = SatSolver::Lit;
using Sat = SatSolver;

// How one search goes about it: its restart pace, and whether it branches on the edges first, and takes them.
struct Tactic {
  std::uint64_t restartUnit;
  bool edgesFirst;
  bool takeEdges;
};

// Searches that get stuck on different boards: racing all of them, the slowest board of one is soon done by
// another. Chosen on random 14x14 and 15x15 boards with 14 to 16 pairs.
constexpr Tactic kTactics[] = {{32, true, false}, {64, true, false}, {128, true, true}};

class Encoding {
 public:
  Encoding(std::string_view puzzle, const Tactic& tactic, Touching touching, std::string_view unlike)
      : grid_(Grid::square(boardSide(puzzle.size()))), puzzle_(puzzle), touching_(touching), sat_(tactic.restartUnit) {
    for (char c : puzzle) {
      if (isUpper(c) && colourOf_[colourIndex(c)] < 0) {
        colourOf_[colourIndex(c)] = static_cast<int>(letters_.size());
        letters_.push_back(c);
      }
    }
    colours_ = static_cast<int>(letters_.size());
    // Where lines may touch, a colour says little about the steps around it, so the search decides steps and
    // lets the colours follow along them: it branches on a colour only once every step is settled. A colour is
    // then only copied along steps, so each cell holds it as the bits of its number, few variables to copy.
    if (touching == Touching::Allowed) {
      while ((1 << width_) < colours_) ++width_;
      perCell_ = width_;
    } else {
      perCell_ = colours_;
    }
    for (int v = 0; v < grid_.cells * perCell_; ++v) {
      sat_.addVariable();
      if (touching == Touching::Allowed) sat_.setLate(v);
    }
    // One variable per pair of neighbouring cells: the line steps across it.
    edge_.assign(static_cast<std::size_t>(grid_.cells) * 4, -1);
    for (int cell = 0; cell < grid_.cells; ++cell) {
      for (int d = 0; d < 4; ++d) {
        const int other = grid_.neighbour(cell, kDirections[static_cast<std::size_t>(d)]);
        if (other < 0) continue;
        int& e = edge_[static_cast<std::size_t>(cell * 4 + d)];
        if (other < cell) {
          e = edgeBetween(other, cell);
          continue;
        }
        e = sat_.addVariable();
        if (tactic.edgesFirst) sat_.prefer(e, 0.5);
        if (tactic.takeEdges) sat_.setPhase(e, true);
      }
    }
    for (int cell = 0; cell < grid_.cells; ++cell) addCell(cell);
    addNoSquares();
    if (!unlike.empty()) addUnlike(unlike);
  }

  SatFilling solve(std::uint64_t maxDecisions, const std::atomic<std::uint64_t>& bound) {
    SatFilling result;
    if (colours_ == 0) {
      result.outcome = SatFilling::Outcome::None;
      return result;
    }
    for (;;) {
      const std::uint64_t used = sat_.decisions();
      const auto answer = sat_.solve(maxDecisions > used ? maxDecisions - used : 0, &bound);
      result.decisions = sat_.decisions();
      if (answer == SatSolver::Answer::Unknown) return result;
      if (answer == SatSolver::Answer::Unsatisfiable) {
        result.outcome = SatFilling::Outcome::None;
        return result;
      }
      if (!forbidLoops()) {
        result.outcome = SatFilling::Outcome::Found;
        result.solution = board();
        return result;
      }
    }
  }

 private:
  bool inBits() const { return width_ > 0; }
  // The variable of a colour of a cell, or of one bit of its colour's number.
  int var(int cell, int colour) const { return cell * perCell_ + colour; }
  bool has(int cell, int colour) const {
    if (!inBits()) return sat_.value(var(cell, colour));
    for (int bit = 0; bit < width_; ++bit)
      if (sat_.value(var(cell, bit)) != ((colour >> bit & 1) != 0)) return false;
    return true;
  }
  // Adds to `clause` the literals of "the cell does not take the colour".
  void addNotColour(std::vector<Lit>& clause, int cell, int colour) const {
    if (!inBits()) {
      clause.push_back(Sat::no(var(cell, colour)));
      return;
    }
    for (int bit = 0; bit < width_; ++bit)
      clause.push_back((colour >> bit & 1) ? Sat::no(var(cell, bit)) : Sat::yes(var(cell, bit)));
  }

  // The edge variable between two neighbouring cells.
  int edgeBetween(int a, int b) const {
    for (int d = 0; d < 4; ++d)
      if (grid_.neighbour(a, kDirections[static_cast<std::size_t>(d)]) == b)
        return edge_[static_cast<std::size_t>(a * 4 + d)];
    return -1;
  }

  void addCell(int cell) {
    if (inBits()) {
      // No number past the last colour.
      for (int k = colours_; k < (1 << width_); ++k) {
        std::vector<Lit> notK;
        addNotColour(notK, cell, k);
        sat_.addClause(notK);
      }
    } else {
      std::vector<Lit> some;
      for (int k = 0; k < colours_; ++k) {
        some.push_back(Sat::yes(var(cell, k)));
        for (int j = 0; j < k; ++j) sat_.addClause({Sat::no(var(cell, j)), Sat::no(var(cell, k))});
      }
      sat_.addClause(some);
    }
    std::vector<int> edges, others;
    for (int d = 0; d < 4; ++d) {
      const int other = grid_.neighbour(cell, kDirections[static_cast<std::size_t>(d)]);
      if (other < 0) continue;
      edges.push_back(edge_[static_cast<std::size_t>(cell * 4 + d)]);
      others.push_back(other);
    }
    const int count = static_cast<int>(edges.size());
    const char c = puzzle_[static_cast<std::size_t>(cell)];
    if (isUpper(c)) {
      // A dot: its colour, and exactly one edge.
      const int colour = colourOf_[colourIndex(c)];
      if (inBits()) {
        for (int bit = 0; bit < width_; ++bit)
          sat_.addClause({(colour >> bit & 1) ? Sat::yes(var(cell, bit)) : Sat::no(var(cell, bit))});
      } else {
        sat_.addClause({Sat::yes(var(cell, colour))});
      }
      std::vector<Lit> one;
      for (int e : edges) one.push_back(Sat::yes(e));
      sat_.addClause(one);
      for (int i = 0; i < count; ++i)
        for (int j = 0; j < i; ++j) sat_.addClause({Sat::no(edges[i]), Sat::no(edges[j])});
    } else {
      // A line cell: leaving out any one edge, another is still taken (at least two), and no three are.
      for (int skip = 0; skip < count; ++skip) {
        std::vector<Lit> rest;
        for (int i = 0; i < count; ++i)
          if (i != skip) rest.push_back(Sat::yes(edges[i]));
        sat_.addClause(rest);
      }
      for (int i = 0; i < count; ++i)
        for (int j = 0; j < i; ++j)
          for (int m = 0; m < j; ++m) sat_.addClause({Sat::no(edges[i]), Sat::no(edges[j]), Sat::no(edges[m])});
    }
    // Across a taken edge the colour goes on; where lines never touch themselves, two neighbours of one
    // colour are joined. Each edge once, from its cell with the lower index.
    for (int i = 0; i < count; ++i) {
      if (others[i] < cell) continue;
      const int e = edges[i], o = others[i];
      for (int k = 0; k < perCell_; ++k) {
        sat_.addClause({Sat::no(e), Sat::no(var(cell, k)), Sat::yes(var(o, k))});
        sat_.addClause({Sat::no(e), Sat::no(var(o, k)), Sat::yes(var(cell, k))});
        if (touching_ == Touching::Never) sat_.addClause({Sat::no(var(cell, k)), Sat::no(var(o, k)), Sat::yes(e)});
      }
    }
  }

  // Some line cell takes another colour than it has in `solved`.
  void addUnlike(std::string_view solved) {
    std::vector<Lit> other;
    for (int cell = 0; cell < grid_.cells; ++cell) {
      const char c = solved[static_cast<std::size_t>(cell)];
      if (!isUpper(c) && colourIndex(c) >= 0 && colourOf_[colourIndex(c)] >= 0) {
        addNotColour(other, cell, colourOf_[colourIndex(c)]);
      }
    }
    sat_.addClause(other);
  }

  // The four edges around a square would be a loop of their own: ruled out from the start.
  void addNoSquares() {
    for (int r = 0; r + 1 < grid_.side; ++r) {
      for (int col = 0; col + 1 < grid_.side; ++col) {
        const int a = grid_.at(r, col), b = a + 1, c = grid_.at(r + 1, col), d = c + 1;
        sat_.addClause({Sat::no(edgeBetween(a, b)), Sat::no(edgeBetween(a, c)), Sat::no(edgeBetween(b, d)),
                        Sat::no(edgeBetween(c, d))});
      }
    }
  }

  int colourAt(int cell) const {
    for (int k = 0; k < colours_; ++k)
      if (has(cell, k)) return k;
    return -1;
  }

  bool taken(int cell, int d) const {
    const int e = edge_[static_cast<std::size_t>(cell * 4 + d)];
    return e >= 0 && sat_.value(e);
  }

  // Walks a line or loop along its taken edges from `from`, marking its cells reached; returns them.
  std::vector<int> walk(int from, std::vector<char>& reached) const {
    std::vector<int> cells;
    for (int at = from; at >= 0;) {
      reached[static_cast<std::size_t>(at)] = 1;
      cells.push_back(at);
      int next = -1;
      for (int d = 0; d < 4; ++d) {
        const int other = grid_.neighbour(at, kDirections[static_cast<std::size_t>(d)]);
        if (taken(at, d) && !reached[static_cast<std::size_t>(other)]) next = other;
      }
      at = next;
    }
    return cells;
  }

  // Walks each line from one of its dots; the cells no walk reached make loops, each forbidden by a clause of
  // its own: not all of its edges. True when there was a loop.
  bool forbidLoops() {
    std::vector<char> reached(static_cast<std::size_t>(grid_.cells), 0);
    for (int cell = 0; cell < grid_.cells; ++cell)
      if (isUpper(puzzle_[static_cast<std::size_t>(cell)]) && !reached[static_cast<std::size_t>(cell)])
        walk(cell, reached);
    bool loops = false;
    for (int cell = 0; cell < grid_.cells; ++cell) {
      if (reached[static_cast<std::size_t>(cell)]) continue;
      std::vector<Lit> notAll;  // each edge from both its cells: the clause drops the repeat
      for (int at : walk(cell, reached))
        for (int d = 0; d < 4; ++d)
          if (taken(at, d)) notAll.push_back(Sat::no(edge_[static_cast<std::size_t>(at * 4 + d)]));
      sat_.addClause(notAll);
      loops = true;
    }
    return loops;
  }

  std::string board() const {
    std::string out(puzzle_);
    for (int cell = 0; cell < grid_.cells; ++cell) {
      char& c = out[static_cast<std::size_t>(cell)];
      if (!isUpper(c)) c = toLower(letters_[static_cast<std::size_t>(colourAt(cell))]);
    }
    return out;
  }

  Grid grid_;
  std::string_view puzzle_;
  Touching touching_;
  std::vector<char> letters_;
  int colourOf_[kColourCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int colours_ = 0;
  int width_ = 0;          // bits of a colour's number where each cell holds one, else 0
  int perCell_ = 0;        // variables per cell: a colour's bits, or one per colour
  std::vector<int> edge_;  // by cell * 4 + direction: the edge variable, -1 off the board
  SatSolver sat_;
};

// One search of a race: its tactic and which fillings it looks for.
struct Job {
  const Tactic* tactic;
  Touching touching;
};

// Races the searches on threads of their own for a filling of the `asked` kind. A search settles the question
// when it finds a filling, or shows there is none of the asked kind. The answer is the one of the settling
// search that needed the fewest decisions (the first of those on a tie), so it is the same on every run however
// the threads are scheduled; a search stops once it has taken more decisions than one that has settled it.
SatFilling race(std::string_view puzzle, std::uint64_t maxDecisions, Touching asked, std::span<const Job> jobs,
                std::string_view unlike) {
  std::atomic<std::uint64_t> fewest{std::numeric_limits<std::uint64_t>::max()};
  std::vector<SatFilling> results(jobs.size());
  auto settles = [&](std::size_t i) {
    return results[i].outcome == SatFilling::Outcome::Found ||
           (results[i].outcome == SatFilling::Outcome::None && jobs[i].touching == asked);
  };
  auto run = [&](std::size_t i) {
    results[i] = Encoding(puzzle, *jobs[i].tactic, jobs[i].touching, unlike).solve(maxDecisions, fewest);
    if (!settles(i)) return;
    std::uint64_t seen = fewest.load();
    while (results[i].decisions < seen && !fewest.compare_exchange_weak(seen, results[i].decisions)) {
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < jobs.size(); ++i) threads.emplace_back(run, i);
  run(0);
  for (std::thread& t : threads) t.join();
  std::optional<std::size_t> best;
  std::uint64_t spent = 0;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    spent = std::max(spent, results[i].decisions);
    if (settles(i) && (!best || results[i].decisions < results[*best].decisions)) best = i;
  }
  if (best) return std::move(results[*best]);
  SatFilling unknown;
  unknown.decisions = spent;
  return unknown;
}

}  // namespace

SatFilling findFilling(std::string_view puzzle, std::uint64_t maxDecisions, Touching touching,
                       std::string_view unlike) {
  std::vector<Job> jobs;
  for (const Tactic& tactic : kTactics) jobs.push_back({&tactic, touching});
  return race(puzzle, maxDecisions, touching, jobs, unlike);
}

SatFilling findAnyFilling(std::string_view puzzle, std::uint64_t maxDecisions) {
  std::vector<Job> jobs;
  for (Touching touching : {Touching::Never, Touching::Allowed}) {
    for (const Tactic& tactic : kTactics) jobs.push_back({&tactic, touching});
  }
  return race(puzzle, maxDecisions, Touching::Allowed, jobs, {});
}

}  // namespace tw::link
