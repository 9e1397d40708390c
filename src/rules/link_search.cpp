// Depth-first search over lines grown from both dots of each colour. After every choice the forced moves
// are made (a line end with one way on, an empty cell with two ways in), and a state is dropped when a
// cell can no longer be covered, a colour's two ends are cut apart, or two colours need the same
// bottleneck cell. Which cells each colour can still cover is one bitboard per colour (a 15x15 board fits
// in four 64-bit words), narrowed by shifting whole boards instead of visiting cells one by one.
#include "rules/link_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"

namespace tw::link {

namespace {

// The board padded with wall: rows of kRow cells, the last cell of each row and the rows above and below
// the board are wall. Cell p is bit p - kRow of a bitboard, so a step along a row is a shift by one bit
// and a step along a column a shift by kRow bits; the wall column keeps rows apart.
constexpr int kRow = 16;
static_assert(kMaxPuzzleSide < kRow);
constexpr Grid kPadded{kRow, kRow, kRow*(kRow + 2)};
constexpr int kCells = kPadded.cells;
constexpr std::uint8_t kFree = kColourCount;
constexpr std::uint8_t kWall = kColourCount + 1;
constexpr int kOffsets[4] = {kPadded.offset(Direction::Right), kPadded.offset(Direction::Left),
                             kPadded.offset(Direction::Down), kPadded.offset(Direction::Up)};
// Ends with more ways on than this are not probed: open ends rarely lose a move to one step of look-ahead.
constexpr int kProbedMoves = 3;
// Rounds of narrowing cell by cell per state.
constexpr int kNarrowRounds = 8;

// A set of board cells.
struct Bits {
  std::array<std::uint64_t, 4> w{};

  bool has(int p) const { return w[(p - kRow) >> 6] >> ((p - kRow) & 63) & 1u; }
  void add(int p) { w[(p - kRow) >> 6] |= std::uint64_t{1} << ((p - kRow) & 63); }
  void remove(int p) { w[(p - kRow) >> 6] &= ~(std::uint64_t{1} << ((p - kRow) & 63)); }
  bool operator==(const Bits&) const = default;

  Bits& operator|=(const Bits& o) {
    for (int i = 0; i < 4; ++i) w[i] |= o.w[i];
    return *this;
  }
  friend Bits operator|(Bits a, const Bits& b) { return a |= b; }
  friend Bits operator&(Bits a, const Bits& b) {
    for (int i = 0; i < 4; ++i) a.w[i] &= b.w[i];
    return a;
  }
  // The cells of `a` that are not in `b`.
  friend Bits minus(Bits a, const Bits& b) {
    for (int i = 0; i < 4; ++i) a.w[i] &= ~b.w[i];
    return a;
  }

  // Every cell moved k cells on (bit b to bit b + k) or back.
  Bits on(int k) const {
    Bits r;
    r.w[0] = w[0] << k;
    for (int i = 1; i < 4; ++i) r.w[i] = w[i] << k | w[i - 1] >> (64 - k);
    return r;
  }
  Bits back(int k) const {
    Bits r;
    for (int i = 0; i < 3; ++i) r.w[i] = w[i] >> k | w[i + 1] << (64 - k);
    r.w[3] = w[3] >> k;
    return r;
  }
};

// The four neighbours of every cell: the cells whose right, left, lower and upper neighbour is in `b`.
struct Around {
  Bits a, b, c, d;
  explicit Around(const Bits& x) : a(x.back(1)), b(x.on(1)), c(x.back(kRow)), d(x.on(kRow)) {}
  Bits any() const { return a | b | c | d; }
  Bits atLeastTwo() const { return (a & b) | ((a | b) & (c | d)) | (c & d); }
  Bits atLeastThree() const { return (a & b & (c | d)) | (c & d & (a | b)); }
};

struct State {
  std::array<std::uint8_t, kCells> cell;                       // a colour, kFree or kWall
  std::array<std::array<std::int16_t, 2>, kColourCount> head;  // the two ends of each colour's line
  std::array<Bits, kColourCount> line;                         // the cells of each colour: its dots and its line so far
  Bits free;
  std::uint32_t active = 0;  // colours whose ends have not met
  int freeCount = 0;

  Bits ends(int colour) const {
    Bits b;
    b.add(head[colour][0]);
    b.add(head[colour][1]);
    return b;
  }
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

// Which cells each colour can still cover. Colour c can cover empty cell x when a simple path runs from
// one end of c through x to its other end over empty cells. In the tree of blocks (the biconnected parts
// of the empty cells) such paths pass exactly the blocks on the tree path between a cell next to one end
// and a cell next to the other, and every cell of those blocks lies on one of them.
class Reach {
 public:
  // False when a colour's ends are cut apart, or an empty cell can be covered by no colour or has too
  // few neighbours of any colour that could cover it. With `strict`, lines may not touch themselves: a
  // cell next to the inside of a colour's line cannot take that colour.
  bool compute(const State& s, bool strict, bool cellByCell) {
    build(s);
    bottlenecks_.clear();
    for (std::uint32_t m = s.active; m; m &= m - 1) {
      if (!markColour(s, __builtin_ctz(m))) return false;
    }
    if (strict) {
      for (std::uint32_t m = s.active; m; m &= m - 1) {
        const int colour = __builtin_ctz(m);
        can_[colour] = minus(can_[colour], Around(minus(s.line[colour], s.ends(colour))).any());
      }
    }
    // A bottleneck cell takes its colour; two colours needing the same cell cannot both pass.
    for (const auto& [x, colour] : bottlenecks_) {
      if (!can_[colour].has(x)) return false;
      for (std::uint32_t m = s.active & ~(1u << colour); m; m &= m - 1) can_[__builtin_ctz(m)].remove(x);
    }
    if (cellByCell) return narrowCells(s);
    Bits heads;
    for (std::uint32_t m = s.active; m; m &= m - 1) heads |= s.ends(__builtin_ctz(m));
    const Around open(s.free | heads);
    const Bits pinched = minus(open.atLeastTwo(), open.atLeastThree()) & s.free;
    Bits covered;
    for (std::uint32_t m = s.active; m; m &= m - 1) {
      const int colour = __builtin_ctz(m);
      narrow(s, colour, pinched);
      covered |= can_[colour];
    }
    return covered == s.free;
  }

  bool usable(int colour, int p) const { return can_[colour].has(p); }
  // How many cells a colour can still cover.
  int area(int colour) const {
    int cells = 0;
    for (std::uint64_t w : can_[colour].w) cells += __builtin_popcountll(w);
    return cells;
  }

 private:
  // The colours a neighbour of an empty cell can carry into it, cell by cell: those it can cover when
  // empty, its own when it is a line end.
  std::uint32_t carries(const State& s, int q) const {
    if (s.cell[q] == kFree) return usable_[q];
    const int colour = s.cell[q];
    if (colour < kColourCount && (s.active >> colour & 1u) && (s.head[colour][0] == q || s.head[colour][1] == q)) {
      return 1u << colour;
    }
    return 0;
  }

  // The narrowing below done one cell at a time, each cell's colours as a mask, in the order the block
  // search visited the cells and for at most kNarrowRounds rounds: the narrowing the rating has always
  // counted its effort with. False when a cell is left with no colour.
  bool narrowCells(const State& s) {
    for (int i = 0; i < visited_; ++i) usable_[order_[i]] = 0;
    for (std::uint32_t m = s.active; m; m &= m - 1) {
      const int colour = __builtin_ctz(m);
      for (int w = 0; w < 4; ++w) {
        for (std::uint64_t b = can_[colour].w[w]; b; b &= b - 1)
          usable_[w * 64 + __builtin_ctzll(b) + kRow] |= 1u << colour;
      }
    }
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
      if (!changed) break;
    }
    for (std::uint32_t m = s.active; m; m &= m - 1) can_[__builtin_ctz(m)] = {};
    for (int i = 0; i < visited_; ++i) {
      for (std::uint32_t m = usable_[order_[i]]; m; m &= m - 1) can_[__builtin_ctz(m)].add(order_[i]);
    }
    return true;
  }

  // An empty cell lies inside a line, so its colour comes in from two neighbours: a cell keeps a colour
  // only with two neighbours that can carry it (cells that can take it, or its line ends). A `pinched`
  // cell, with exactly two open neighbours, shares its colour with both, so its empty neighbours lose
  // every colour it cannot take. Each colour narrows on its own until nothing changes.
  void narrow(const State& s, int colour, const Bits& pinched) {
    const Bits ends = s.ends(colour);
    Bits& can = can_[colour];
    for (;;) {
      Bits next = can & Around(can | ends).atLeastTwo();
      next = minus(next, Around(minus(pinched, next)).any());
      if (next == can) return;
      can = next;
    }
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
    Bits& can = can_[colour];
    can = {};
    ++mark_;
    int pairs = 0;
    seen_.clear();
    for (int i = 0; i < count[0]; ++i) {
      for (int j = 0; j < count[1]; ++j) {
        if (component_[near[0][i]] != component_[near[1][j]]) continue;
        markPath(near[0][i], near[1][j], can);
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

  void markPath(int a, int b, Bits& can) {
    auto visit = [&](int node) {
      if (node >= kCells) {
        // A block shared by several pairs' paths joins the colour once.
        if (blockMark_[node - kCells] != mark_) can |= blockCells_[node - kCells];
        blockMark_[node - kCells] = mark_;
        return;
      }
      can.add(node);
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
    visited_ = 0;
    blocks_ = 0;
    for (int i = 0; i < 4; ++i) {
      for (std::uint64_t m = s.free.w[i]; m; m &= m - 1) disc_[i * 64 + __builtin_ctzll(m) + kRow] = 0;
    }
    int time = 0;
    for (int i = 0; i < 4; ++i) {
      for (std::uint64_t m = s.free.w[i]; m; m &= m - 1) {
        const int root = i * 64 + __builtin_ctzll(m) + kRow;
        if (disc_[root] == 0) search(s, root, time);
      }
    }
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
      Bits& cells = blockCells_[blocks_];
      const int block = kCells + blocks_++;
      depth_[block] = -1;
      blockMark_[blocks_ - 1] = 0;
      cells = {};
      int x;
      do {
        x = stack_[--stacked];
        parent_[x] = block;
        cells.add(x);
      } while (x != v);
      cells.add(u);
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
  Bits blockCells_[kCells];
  std::uint32_t blockMark_[kCells] = {};  // the last mark_ under which each block joined a colour
  std::uint32_t mark_ = 0;
  std::array<Bits, kColourCount> can_;
  std::uint32_t usable_[kCells];                  // the colours of each empty cell while narrowing cell by cell
  int onPaths_[kCells] = {};                      // pairs of one colour whose tree path holds the cell
  std::vector<int> seen_;                         // cells with onPaths_ set, to clear them again
  std::vector<std::pair<int, int>> bottlenecks_;  // (cell, colour): the cell lies on every line of it
};

class Search {
 public:
  Search(std::string_view board, const SolveOptions& options, SearchTactics tactics)
      : options_(options),
        strict_(tactics.strict),
        probe_(tactics.probe),
        hug_(tactics.hug),
        cellByCell_(tactics.rating) {
    n_ = boardSide(board.size());
    State& s = root_;
    s.cell.fill(kWall);
    int seen[kColourCount] = {};
    for (int k = 0; k < n_ * n_; ++k) {
      const int p = cellOf(k);
      const char c = board[k];
      if (!isUpper(c)) {
        s.cell[p] = kFree;
        s.free.add(p);
        ++s.freeCount;
        continue;
      }
      const int colour = colourIndex(c);
      s.cell[p] = static_cast<std::uint8_t>(colour);
      s.line[colour].add(p);
      s.head[colour][seen[colour]++] = static_cast<std::int16_t>(p);
      s.active |= 1u << colour;
    }
  }

  void knownSolution(std::string_view solution) {
    firstSolution_ = solution;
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
  int cellOf(int k) const {
    const Grid board = Grid::square(n_);
    return kPadded.at(board.row(k) + 1, board.column(k));
  }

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
    s.free.remove(m.to);
    s.line[m.colour].add(m.to);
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
    std::string board(static_cast<std::size_t>(n_) * n_, kEmpty);
    for (int k = 0; k < n_ * n_; ++k) {
      const int p = cellOf(k);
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
      if (s.cell[all[i].to] != kFree || reach_.usable(colour, all[i].to)) moves[kept++] = all[i];
    }
    return kept;
  }

  int freeAround(const State& s, int p) const {
    int free = 0;
    for (int d : kOffsets) free += s.cell[p + d] == kFree;
    return free;
  }

  // Tries first the moves into the most cramped cells: lines that hug walls and other lines leave the
  // fewest empty pockets, as good puzzles' solutions do.
  void orderMoves(const State& s, Move* moves, int count) const {
    int free[4];
    for (int i = 0; i < count; ++i) free[i] = freeAround(s, moves[i].to);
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
    const bool alive = apply(child, m, dirty_) && propagate(child, dirty_);
    dirty_.cells.clear();
    if (!alive) return false;
    if (child.active == 0) return child.freeCount == 0;
    ++result_.analyses;
    return reach_.compute(child, strict_, cellByCell_);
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

  // How an end ranks for branching, lowest first; an end with one way on or none always comes first. The
  // plain choice is the end with the fewest ways on. Hugging prefers the end whose moves go into the most
  // cramped cells, then the fewest ways on, then the colour with the least room: solutions of good puzzles
  // run along walls and other lines, so such moves are most often right, and finding one fast is the point.
  int choiceKey(const State& s, int colour, const Move* moves, int count) const {
    if (count <= 1) return count - 2;
    if (!hug_) return count;
    int room = 0;
    for (int i = 0; i < count; ++i) room += freeAround(s, moves[i].to);
    return ((room * 8 + count) * 256) + reach_.area(colour);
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
      if (!reach_.compute(s, strict_, cellByCell_)) return false;
      bestCount = 5;
      int bestKey = std::numeric_limits<int>::max();
      for (std::uint32_t m = s.active; m && bestCount > 1; m &= m - 1) {
        const int colour = __builtin_ctz(m);
        for (int end = 0; end < 2 && bestCount > 1; ++end) {
          Move moves[4];
          const int count = reachingMoves(s, colour, end, moves);
          const int key = choiceKey(s, colour, moves, count);
          if (key < bestKey) {
            bestKey = key;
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
  bool hug_ = false;
  bool cellByCell_ = false;
  Dirty dirty_;
  Reach reach_;
  int n_ = 0;
  State root_{};
  SolveResult result_;
  int solutions_ = 0;
  std::string firstSolution_;
  bool stop_ = false;
};

}  // namespace

SolveResult searchLinks(std::string_view puzzle, const SolveOptions& options, SearchTactics tactics,
                        std::string_view known) {
  Search search(puzzle, options, tactics);
  if (!known.empty()) search.knownSolution(known);
  return search.run();
}

}  // namespace tw::link
