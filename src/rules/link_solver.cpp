// Depth-first search over lines grown from both dots of each colour. After every choice the forced moves
// are made (a line end with one way on, an empty cell with two ways in), and a state is dropped when a
// cell can no longer be covered, a colour's two ends are cut apart, an empty region can be filled by no
// colour, or two colours need the same bottleneck cell. The line end with the fewest ways on is branched
// on first, into its most cramped cell first. A search for the first solution first looks only for lines
// that never touch themselves, which prunes far more, and falls back to the full search when there is none.
#include "rules/link_solver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/link_sat.h"
#include "rules/link_search.h"

namespace tw::link {

namespace {

// The board padded with a wall all round, so that a step from any board cell stays on the padded grid.
constexpr Grid kPadded = Grid::square(kMaxPuzzleSide + 2);
constexpr int kCells = kPadded.cells;
constexpr std::uint8_t kFree = kColourCount;
constexpr std::uint8_t kWall = kColourCount + 1;
constexpr int kOffsets[4] = {kPadded.offset(Direction::Right), kPadded.offset(Direction::Left),
                             kPadded.offset(Direction::Down), kPadded.offset(Direction::Up)};

// The padded cell of cell k of `board`.
constexpr int paddedCell(const Grid& board, int k) { return kPadded.at(board.row(k) + 1, board.column(k) + 1); }

// Rounds of narrowing the colours of each empty cell per state; more rarely pays for itself.
constexpr int kNarrowRounds = 8;
// Ends with more ways on than this are not probed: open ends rarely lose a move to one step of look-ahead.
constexpr int kProbedMoves = 3;

struct State {
  std::array<std::uint8_t, kCells> cell;  // a colour, kFree or kWall
  std::array<std::array<std::int16_t, 2>, kColourCount> head;  // the two ends of each colour's line
  std::uint32_t active = 0;  // colours whose ends have not met
  int freeCount = 0;
};

// Empty cells whose neighbourhood changed and must be looked at again. One stack serves the whole
// search: it is empty whenever the search branches.
struct Dirty {
  std::vector<std::int16_t> cells;
  void around(int p) {
    for (int d : kOffsets) cells.push_back(static_cast<std::int16_t>(p + d));
  }
};

// A move: end `end` of colour `colour` steps into `to` (the other end's cell joins the line).
struct Move {
  int colour = 0;
  int end = 0;
  int to = 0;
};

// Which colours can still cover each empty cell. Colour c can cover empty cell x when a simple path runs
// from one end of c through x to its other end over empty cells. In the tree of blocks (the biconnected
// parts of the empty cells) such paths pass exactly the blocks on the tree path between a cell next to
// one end and a cell next to the other, and every cell of those blocks lies on one of them.
class Reach {
 public:
  // False when a colour's ends are cut apart, or an empty cell can be covered by no colour or has too
  // few neighbours of any colour that could cover it.
  // With `strict`, lines may not touch themselves: a cell next to the inside of a colour's line cannot
  // take that colour.
  bool compute(const State& s, bool strict) {
    build(s);
    for (int i = 0; i < visited_; ++i) mark_[order_[i]] = 0;
    for (int b = 0; b < blocks_; ++b) mark_[kCells + b] = 0;
    bottlenecks_.clear();
    for (std::uint32_t m = s.active; m; m &= m - 1) {
      if (!markColour(s, __builtin_ctz(m))) return false;
    }
    for (int i = 0; i < visited_; ++i) usable_[order_[i]] = mark_[order_[i]];
    for (int b = 0; b < blocks_; ++b) {
      const std::uint32_t colours = mark_[kCells + b];
      if (colours == 0) continue;
      for (int j = blockStart_[b]; j < blockStart_[b + 1]; ++j) usable_[members_[j]] |= colours;
    }
    if (strict) {
      for (int i = 0; i < visited_; ++i) {
        const int x = order_[i];
        for (int d : kOffsets) {
          const int colour = s.cell[x + d];
          if (colour < kColourCount && s.head[colour][0] != x + d && s.head[colour][1] != x + d) {
            usable_[x] &= ~(1u << colour);
          }
        }
      }
    }
    // A bottleneck cell takes its colour; two colours needing the same cell cannot both pass.
    for (const auto& [x, colour] : bottlenecks_) {
      usable_[x] &= 1u << colour;
      if (usable_[x] == 0) return false;
    }
    return narrow(s);
  }

  std::uint32_t usable(int p) const { return usable_[p]; }

 private:
  // The colours a neighbour of an empty cell can carry into it: those it can cover when empty, its own
  // when it is a line end.
  std::uint32_t carries(const State& s, int q) const {
    if (s.cell[q] == kFree) return usable_[q];
    const int colour = s.cell[q];
    if (colour < kColourCount && (s.active >> colour & 1u) && (s.head[colour][0] == q || s.head[colour][1] == q)) {
      return 1u << colour;
    }
    return 0;
  }

  // An empty cell lies inside a line, so its colour comes in from two neighbours; a cell with only two
  // open neighbours shares its colour with both. Narrows the colours of each cell until nothing changes;
  // false when a cell is left with none.
  bool narrow(const State& s) {
    for (int round = 0; round < kNarrowRounds; ++round) {
      bool changed = false;
      for (int i = 0; i < visited_; ++i) {
        const int x = order_[i];
        std::uint32_t once = 0, twice = 0;
        int open = 0, openCell[4];
        for (int d : kOffsets) {
          const std::uint32_t c = carries(s, x + d);
          if (c) openCell[open++] = x + d;
          twice |= once & c;
          once |= c;
        }
        const std::uint32_t narrowed = usable_[x] & twice;
        if (narrowed == 0) return false;
        if (narrowed != usable_[x]) usable_[x] = narrowed, changed = true;
        if (open != 2) continue;
        for (int j = 0; j < 2; ++j) {
          const int q = openCell[j];
          if (s.cell[q] == kFree && (usable_[q] & ~narrowed)) usable_[q] &= narrowed, changed = true;
        }
      }
      if (!changed) return true;
    }
    return true;
  }

  // Marks the blocks between the cells next to each end of a colour; false when no such cells connect
  // and the two ends do not touch either.
  bool markColour(const State& s, int colour) {
    int near[2][4], count[2] = {0, 0};
    bool touching = false;
    for (int end = 0; end < 2; ++end) {
      const int p = s.head[colour][end];
      for (int d : kOffsets) {
        if (s.cell[p + d] == kFree) near[end][count[end]++] = p + d;
        if (p + d == s.head[colour][1 - end]) touching = true;
      }
    }
    int pairs = 0;
    seen_.clear();
    for (int i = 0; i < count[0]; ++i) {
      for (int j = 0; j < count[1]; ++j) {
        if (component_[near[0][i]] != component_[near[1][j]]) continue;
        markPath(near[0][i], near[1][j], 1u << colour);
        ++pairs;
      }
    }
    // Bottlenecks: cells on the tree path of every pair of first and last cells lie on every line of the
    // colour, unless its ends touch and may join directly.
    for (int x : seen_) {
      if (!touching && onPaths_[x] == pairs) bottlenecks_.push_back({x, colour});
      onPaths_[x] = 0;
    }
    return pairs > 0 || touching;
  }

  void markPath(int a, int b, std::uint32_t colour) {
    auto visit = [&](int node) {
      mark_[node] |= colour;
      if (node >= kCells) return;
      if (onPaths_[node]++ == 0) seen_.push_back(node);
    };
    while (a != b) {
      int& deeper = depth_[a] >= depth_[b] ? a : b;
      visit(deeper);
      deeper = parent_[deeper];
    }
    visit(a);
  }

  // The block tree of the empty cells: cells are nodes 0..kCells-1, blocks kCells + b. A cell's parent is
  // the block it joined below its top; a block's parent is its top cell, where the depth-first search
  // entered it.
  void build(const State& s) {
    std::memset(disc_, 0, sizeof(disc_));
    visited_ = 0;
    blocks_ = 0;
    members_.clear();
    blockStart_.clear();
    int time = 0;
    for (int root = 0; root < kCells; ++root) {
      if (s.cell[root] == kFree && disc_[root] == 0) search(s, root, time);
    }
    blockStart_.push_back(static_cast<int>(members_.size()));
    for (int i = 0; i < visited_; ++i) {
      const int x = order_[i];
      const int block = parent_[x];
      if (block < 0) {
        depth_[x] = 0;
        continue;
      }
      if (depth_[block] < 0) depth_[block] = depth_[parent_[block]] + 1;
      depth_[x] = depth_[block] + 1;
    }
  }

  // Tarjan's search for blocks from one root, without recursion.
  void search(const State& s, int root, int& time) {
    struct Frame {
      int cell, dir;
    };
    Frame frames[kCells];
    int top = 0, stacked = 0;
    auto enter = [&](int cell, int from) {
      disc_[cell] = low_[cell] = ++time;
      component_[cell] = root;
      parentCell_[cell] = from;
      order_[visited_++] = cell;
      stack_[stacked++] = cell;
      frames[top++] = {cell, 0};
    };
    enter(root, -1);
    parent_[root] = -1;
    while (top > 0) {
      Frame& f = frames[top - 1];
      if (f.dir < 4) {
        const int v = f.cell, w = v + kOffsets[f.dir++];
        if (s.cell[w] != kFree) continue;
        if (disc_[w] == 0) {
          enter(w, v);
        } else if (w != parentCell_[v]) {
          low_[v] = std::min(low_[v], disc_[w]);
        }
        continue;
      }
      const int v = f.cell;
      --top;
      const int u = parentCell_[v];
      if (u < 0) continue;
      low_[u] = std::min(low_[u], low_[v]);
      if (low_[v] < disc_[u]) continue;
      const int block = kCells + blocks_++;
      blockStart_.push_back(static_cast<int>(members_.size()));
      depth_[block] = -1;
      int x;
      do {
        x = stack_[--stacked];
        parent_[x] = block;
        members_.push_back(x);
      } while (x != v);
      members_.push_back(u);
      parent_[block] = u;
    }
  }

  int disc_[kCells];
  int low_[kCells];
  int parentCell_[kCells];
  int component_[kCells];
  int order_[kCells];
  int stack_[kCells];
  int visited_ = 0;
  int blocks_ = 0;
  int parent_[2 * kCells];
  int depth_[2 * kCells];
  std::uint32_t mark_[2 * kCells];
  std::uint32_t usable_[kCells];
  int onPaths_[kCells] = {};                       // pairs of one colour whose tree path holds the cell
  std::vector<int> seen_;                          // cells with onPaths_ set, to clear them again
  std::vector<std::pair<int, int>> bottlenecks_;   // (cell, colour): the cell lies on every line of it
  std::vector<int> members_;
  std::vector<int> blockStart_;
};

// How a search looks ahead. The plain search is the one the generator rates boards by, so it stays as it
// is; probing tries every move of the most constrained ends before branching, drops the moves whose state
// dies at once and makes a move when it is the only one left, which keeps open boards from blowing up.
struct Tactics {
  bool strict = false;  // lines may not touch themselves
  bool probe = false;
};

class Search {
 public:
  Search(std::string_view board, const SolveOptions& options, Tactics tactics)
      : options_(options), strict_(tactics.strict), probe_(tactics.probe) {
    n_ = boardSide(board.size());
    const Grid grid = Grid::square(n_);
    State& s = root_;
    s.cell.fill(kWall);
    int seen[kColourCount] = {};
    for (int k = 0; k < grid.cells; ++k) {
      const int p = paddedCell(grid, k);
      const char c = board[k];
      if (!isUpper(c)) {
        s.cell[p] = kFree;
        ++s.freeCount;
        continue;
      }
      const int colour = colourIndex(c);
      s.cell[p] = static_cast<std::uint8_t>(colour);
      s.head[colour][seen[colour]++] = static_cast<std::int16_t>(p);
      s.active |= 1u << colour;
      used_ |= 1u << colour;
    }
  }

  // Counts on from a solution found before: only a different filling makes a second.
  void knownSolution(std::string solution) {
    firstSolution_ = std::move(solution);
    solutions_ = 1;
  }

  SolveResult run() {
    dirty_.cells.reserve(16 * kCells);
    for (int p = 0; p < kCells; ++p) {
      if (root_.cell[p] == kFree) dirty_.cells.push_back(static_cast<std::int16_t>(p));
    }
    State s = root_;
    visit(s);
    result_.count = solutions_;
    if (solutions_ > 0) result_.solution = firstSolution_;
    return result_;
  }

 private:
  bool isHead(const State& s, int colour, int p) const {
    return (s.active >> colour & 1u) && (s.head[colour][0] == p || s.head[colour][1] == p);
  }

  // In the strict search no line touches itself: a cell it takes has no cell of its colour around but the
  // one it comes from and its other end.
  bool touchesItself(const State& s, const Move& m) const {
    const int from = s.head[m.colour][m.end];
    const int other = s.head[m.colour][1 - m.end];
    if (!strict_ || m.to == other) return false;
    for (int d : kOffsets) {
      const int q = m.to + d;
      if (q != from && q != other && s.cell[q] == m.colour) return true;
    }
    return false;
  }

  // False when the move breaks the strict rule; the state is then dead.
  bool apply(State& s, const Move& m, Dirty& dirty) const {
    const int from = s.head[m.colour][m.end];
    const int other = s.head[m.colour][1 - m.end];
    dirty.around(from);
    if (m.to == other) {
      s.active &= ~(1u << m.colour);
      dirty.around(m.to);
      return true;
    }
    if (touchesItself(s, m)) return false;
    s.cell[m.to] = static_cast<std::uint8_t>(m.colour);
    s.head[m.colour][m.end] = static_cast<std::int16_t>(m.to);
    --s.freeCount;
    dirty.around(m.to);
    // A strict line next to its other end must join it now, or the two would touch later.
    if (strict_ && kPadded.areNeighbours(m.to, other)) {
      s.active &= ~(1u << m.colour);
      dirty.around(other);
    }
    return true;
  }

  // The ways on from one end: into an empty neighbour, or onto the other end of its line.
  int movesOf(const State& s, int colour, int end, Move* moves) const {
    const int p = s.head[colour][end];
    const int other = s.head[colour][1 - end];
    int count = 0;
    for (int d : kOffsets) {
      const int q = p + d;
      if ((s.cell[q] == kFree && !touchesItself(s, {colour, end, q})) || q == other) moves[count++] = {colour, end, q};
    }
    return count;
  }

  enum class CellVerdict { Ok, Dead, Forced };

  // An empty cell lies inside some line, so it needs two ways in: empty neighbours or line ends, and
  // when only ends, two of one colour. With exactly two, one of them an end, that end must step in.
  CellVerdict checkCell(const State& s, int x, Move& forced) const {
    int empties = 0, ends = 0;
    int endColour[4], endIndex[4];
    for (int d : kOffsets) {
      const int q = x + d;
      const std::uint8_t v = s.cell[q];
      if (v == kFree) {
        ++empties;
      } else if (v < kColourCount && isHead(s, v, q)) {
        endColour[ends] = v;
        endIndex[ends++] = s.head[v][0] == q ? 0 : 1;
      }
    }
    if (empties + ends < 2) return CellVerdict::Dead;
    if (empties == 0) {
      for (int i = 0; i < ends; ++i) {
        for (int j = i + 1; j < ends; ++j) {
          if (endColour[i] != endColour[j]) continue;
          if (ends == 2) {
            forced = {endColour[0], endIndex[0], x};
            return CellVerdict::Forced;
          }
          return CellVerdict::Ok;
        }
      }
      return CellVerdict::Dead;
    }
    if (empties == 1 && ends == 1) {
      forced = {endColour[0], endIndex[0], x};
      return CellVerdict::Forced;
    }
    return CellVerdict::Ok;
  }

  // Makes forced moves until none is left; false when the state is dead.
  bool propagate(State& s, Dirty& dirty) const {
    for (;;) {
      bool moved = false;
      for (std::uint32_t m = s.active; m; m &= m - 1) {
        const int colour = __builtin_ctz(m);
        for (int end = 0; end < 2 && (s.active >> colour & 1u); ++end) {
          Move moves[4];
          const int count = movesOf(s, colour, end, moves);
          if (count == 0) return false;
          if (count == 1) {
            if (!apply(s, moves[0], dirty)) return false;
            moved = true;
          }
        }
      }
      while (!dirty.cells.empty()) {
        const int x = dirty.cells.back();
        dirty.cells.pop_back();
        if (s.cell[x] != kFree) continue;
        Move forced;
        const CellVerdict verdict = checkCell(s, x, forced);
        if (verdict == CellVerdict::Dead) return false;
        if (verdict == CellVerdict::Forced) {
          if (!apply(s, forced, dirty)) return false;
          moved = true;
        }
      }
      if (!moved) return true;
    }
  }

  void recordSolution(const State& s) {
    const Grid grid = Grid::square(n_);
    std::string board(static_cast<std::size_t>(grid.cells), kEmpty);
    for (int k = 0; k < grid.cells; ++k) {
      const int p = paddedCell(grid, k);
      const char letter = static_cast<char>('A' + s.cell[p]);
      board[k] = root_.cell[p] < kColourCount ? letter : toLower(letter);
    }
    if (solutions_ == 0) {
      firstSolution_ = std::move(board);
      solutions_ = 1;
      stop_ = options_.stopAtFirst;
    } else if (board != firstSolution_) {
      solutions_ = 2;
      stop_ = true;
    }
  }

  // The ways on from one end that keep its colour able to reach its other end.
  int reachingMoves(const State& s, int colour, int end, Move* moves) const {
    Move all[4];
    const int count = movesOf(s, colour, end, all);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      if (s.cell[all[i].to] != kFree || (reach_.usable(all[i].to) >> colour & 1u)) moves[kept++] = all[i];
    }
    return kept;
  }

  // Tries first the moves into the most cramped cells: lines that hug walls and other lines leave the
  // fewest empty pockets, as good puzzles' solutions do.
  void orderMoves(const State& s, Move* moves, int count) const {
    int free[4];
    for (int i = 0; i < count; ++i) {
      free[i] = 0;
      for (int d : kOffsets) free[i] += s.cell[moves[i].to + d] == kFree;
    }
    for (int i = 1; i < count; ++i) {
      for (int j = i; j > 0 && free[j] < free[j - 1]; --j) {
        std::swap(free[j], free[j - 1]);
        std::swap(moves[j], moves[j - 1]);
      }
    }
  }

  // Counts one more state tried; false once the budget is spent, which stops the whole search.
  bool spend() {
    if (stop_) return false;
    if (++result_.nodes <= options_.nodeBudget) return true;
    result_.capped = true;
    stop_ = true;
    return false;
  }

  // Whether the state after `m` survives its forced moves and one reach analysis.
  bool survives(const State& s, const Move& m) {
    State child = s;
    bool alive = apply(child, m, dirty_) && propagate(child, dirty_);
    dirty_.cells.clear();
    if (!alive) return false;
    if (child.active == 0) return child.freeCount == 0;
    ++result_.analyses;
    return reach_.compute(child, strict_);
  }

  // Probes the moves of every end with at most kProbedMoves ways on and keeps, in `best`, the end with the
  // fewest moves that survive, ties going to the most cramped moves. False when some end has none left
  // or the budget ran out. Leaves the reach analysis stale.
  bool probeEnds(const State& s, Move* best, int& bestCount) {
    struct EndMoves {
      Move moves[4];
      int count;
    };
    EndMoves ends[2 * kColourCount];
    int endCount = 0;
    for (std::uint32_t m = s.active; m; m &= m - 1) {
      const int colour = __builtin_ctz(m);
      for (int end = 0; end < 2; ++end, ++endCount) {
        ends[endCount].count = reachingMoves(s, colour, end, ends[endCount].moves);
      }
    }
    int fewest = 5, leastRoom = 0;
    for (int e = 0; e < endCount && fewest > 1; ++e) {
      if (ends[e].count > kProbedMoves) continue;
      Move kept[4];
      int count = 0, room = 0;
      for (int i = 0; i < ends[e].count; ++i) {
        if (!spend()) return false;
        if (survives(s, ends[e].moves[i])) kept[count++] = ends[e].moves[i];
      }
      if (count == 0) return false;
      for (int i = 0; i < count; ++i) room += freeAround(s, kept[i].to);
      if (count < fewest || (count == fewest && room < leastRoom)) {
        fewest = count;
        leastRoom = room;
        std::memcpy(best, kept, sizeof(Move) * count);
      }
    }
    if (fewest < 5) bestCount = fewest;
    return true;
  }

  int freeAround(const State& s, int p) const {
    int free = 0;
    for (int d : kOffsets) free += s.cell[p + d] == kFree;
    return free;
  }

  // Forced moves and the reach analysis until neither finds more; false when the state is dead.
  // Leaves the moves of the end with the fewest ways on in `best`.
  bool settle(State& s, Move* best, int& bestCount) {
    for (;;) {
      if (!propagate(s, dirty_)) {
        dirty_.cells.clear();
        return false;
      }
      if (s.active == 0) return true;
      ++result_.analyses;
      if (!reach_.compute(s, strict_)) return false;
      bestCount = 5;
      for (std::uint32_t m = s.active; m && bestCount > 1; m &= m - 1) {
        const int colour = __builtin_ctz(m);
        for (int end = 0; end < 2 && bestCount > 1; ++end) {
          Move moves[4];
          const int count = reachingMoves(s, colour, end, moves);
          if (count < bestCount) {
            bestCount = count;
            std::memcpy(best, moves, sizeof(Move) * count);
          }
        }
      }
      if (bestCount == 0) return false;
      if (bestCount > 1 && probe_ && !probeEnds(s, best, bestCount)) return false;
      if (bestCount > 1) {
        orderMoves(s, best, bestCount);
        return true;
      }
      if (!apply(s, best[0], dirty_)) {
        dirty_.cells.clear();
        return false;
      }
    }
  }

  void visit(State& s) {
    if (!spend()) {
      dirty_.cells.clear();
      return;
    }
    Move best[4];
    int bestCount = 0;
    if (!settle(s, best, bestCount)) return;
    if (s.active == 0) {
      if (s.freeCount == 0) recordSolution(s);
      return;
    }
    for (int i = 0; i < bestCount && !stop_; ++i) {
      State child = s;
      if (apply(child, best[i], dirty_)) {
        visit(child);
      } else {
        dirty_.cells.clear();
      }
    }
  }

  SolveOptions options_;
  bool strict_ = false;
  bool probe_ = false;
  Dirty dirty_;
  Reach reach_;
  int n_ = 0;
  std::uint32_t used_ = 0;
  State root_{};
  SolveResult result_;
  int solutions_ = 0;
  std::string firstSolution_;
  bool stop_ = false;
};

}  // namespace

SolveResult solveLinks(std::string_view board, bool stopAtFirst) {
  return solveLinks(board, SolveOptions{stopAtFirst});
}

namespace {

// States the hugging line search tries before the satisfiability search takes over, and the decisions that
// one may take before the line search takes over again.
constexpr std::uint64_t kQuickStates = 300;
constexpr std::uint64_t kSatDecisions = 200'000;

// The rest of a budget after `spent` states.
SolveOptions after(SolveOptions options, std::uint64_t spent) {
  options.nodeBudget -= std::min(options.nodeBudget, spent);
  return options;
}

// The decisions a satisfiability search may take once `spent` states of the budget are gone.
std::uint64_t satDecisions(const SolveOptions& options, std::uint64_t spent) {
  return std::min(after(options, spent).nodeBudget, kSatDecisions);
}

// Adds a later search's effort to an earlier one's.
SolveResult addEffort(SolveResult result, const SolveResult& earlier) {
  result.nodes += earlier.nodes;
  result.analyses += earlier.analyses;
  return result;
}

// A search's result from what the satisfiability search found, counting its decisions as states.
SolveResult fromFilling(const SatFilling& filling, SolveResult earlier) {
  earlier.nodes += filling.decisions;
  earlier.capped = false;
  earlier.count = filling.outcome == SatFilling::Outcome::Found ? 1 : 0;
  earlier.solution = filling.solution;
  return earlier;
}

// Good puzzles have a solution whose lines never touch themselves, and that search is far narrower. The first
// filling is looked for among those: by the line search hugging walls and lines, for the few hundred states
// most boards need; then by the race of satisfiability searches, which no early wrong turn slows down; should
// that run out of decisions, by the line search again with the rest of the budget. Only when there is no such
// filling do the satisfiability searches look among lines that touch themselves, which also shows quickly that
// a board has no filling at all; the full line search takes over if they run out of decisions.
SolveResult firstFilling(const std::string& puzzle, const SolveOptions& options) {
  const SearchTactics hugging{.strict = true, .hug = true};
  SolveOptions quick = options;
  quick.nodeBudget = std::min(options.nodeBudget, kQuickStates);
  SolveResult found = searchLinks(puzzle, quick, hugging);
  if (found.count > 0 || (found.capped && options.nodeBudget <= kQuickStates)) return found;
  if (found.capped) {
    const SatFilling strict = findFilling(puzzle, satDecisions(options, found.nodes));
    if (strict.outcome == SatFilling::Outcome::Found) return fromFilling(strict, found);
    found.nodes += strict.decisions;
    found.capped = false;
    if (strict.outcome == SatFilling::Outcome::Unknown) {
      found = addEffort(searchLinks(puzzle, after(options, found.nodes), hugging), found);
      if (found.count > 0 || found.capped) return found;
    }
  }
  const SatFilling any = findFilling(puzzle, satDecisions(options, found.nodes), Touching::Allowed);
  if (any.outcome != SatFilling::Outcome::Unknown) return fromFilling(any, found);
  found.nodes += any.decisions;
  return addEffort(searchLinks(puzzle, after(options, found.nodes), {.probe = true}), found);
}

}  // namespace

SolveResult solveLinks(std::string_view board, const SolveOptions& options) {
  if (boardProblem(board)) return {};
  const std::string puzzle = puzzleOf(board);
  if (puzzleProblem(puzzle)) return {};
  if (options.stopAtFirst) return firstFilling(puzzle, options);
  // A count first looks for two fillings without self-touching lines on a quarter of the budget; two
  // settle it. When it found none, the satisfiability race shows at once whether the board has any filling
  // at all: none is a count of 0. Otherwise the full search counts, knowing the filling found, if any. It does
  // not probe: a proof visits every state anyway, and probing would only look at each one twice.
  SolveOptions quarter = options;
  quarter.nodeBudget = std::max<std::uint64_t>(1, options.nodeBudget / 4);
  SolveResult strict = searchLinks(puzzle, quarter, {.strict = true, .probe = true});
  if (strict.count == 2) return strict;
  if (strict.count == 0) {
    const SatFilling any = findFilling(puzzle, satDecisions(options, strict.nodes), Touching::Allowed);
    if (any.outcome == SatFilling::Outcome::None) return fromFilling(any, strict);
    strict.nodes += any.decisions;
  }
  return addEffort(searchLinks(puzzle, after(options, strict.nodes), {}, strict.solution), strict);
}

SolveResult rateLinks(std::string_view board, std::uint64_t nodeBudget) {
  if (boardProblem(board)) return {};
  const std::string puzzle = puzzleOf(board);
  if (puzzleProblem(puzzle)) return {};
  SolveOptions options;
  options.nodeBudget = nodeBudget;
  return Search(puzzle, options, {}).run();
}

std::string solveLine(int level, const SolveResult& result) {
  std::string count = std::to_string(result.count);
  if (result.capped) count = result.count == 0 ? "?" : count + "+";
  return "Level " + std::to_string(level) + ": " + count + " " + (result.count > 0 ? result.solution : std::string("-"));
}

}  // namespace tw::link
