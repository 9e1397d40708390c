// The square board every puzzle uses: cells by row-major index, their neighbours, their centres in world units,
// the cell under a world point, and a pointer on a board as the boards' input steps read it.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "rules/types.h"

namespace tw {

// Directions in the order the tools try them: right, left, down, up (index + 1, - 1, + step, - step).
enum class Direction { Right, Left, Down, Up };
inline constexpr std::array<Direction, 4> kDirections{Direction::Right, Direction::Left, Direction::Down,
                                                      Direction::Up};

// Cells that neighbour one cell, in the order of kDirections, only those on the board.
struct CellsAround {
  std::array<int, 4> cells{};
  int count = 0;
  const int* begin() const { return cells.data(); }
  const int* end() const { return cells.data() + count; }
};

// An N x N board: `side` cells per row and column, one world unit per cell, centred on the origin.
// `step` is the row width that neighbours are counted with and `cells` the cells on the board; both follow
// from the side on every board we make (step N, cells N x N), and a record reader may set them apart.
struct Grid {
  int side = 0;
  int step = 0;
  int cells = 0;

  // The N x N board; a side below 1 gives the board without cells.
  static constexpr Grid square(int n) { return n > 0 ? Grid{n, n, n * n} : Grid{}; }
  friend constexpr bool operator==(const Grid&, const Grid&) = default;

  constexpr bool contains(int cell) const { return cell >= 0 && cell < cells; }
  constexpr int row(int cell) const { return cell / step; }
  constexpr int column(int cell) const { return cell % step; }
  constexpr int at(int row, int column) const { return row * step + column; }

  // True when a and b are both on the board and one step apart along one axis.
  constexpr bool areNeighbours(int a, int b) const {
    if (!contains(a) || !contains(b)) return false;
    const int dr = row(a) - row(b), dc = column(a) - column(b);
    return (dr == 0 && (dc == 1 || dc == -1)) || (dc == 0 && (dr == 1 || dr == -1));
  }

  // The neighbour of `cell` in one direction; -1 when it would leave the board.
  constexpr int neighbour(int cell, Direction d) const {
    if (!contains(cell)) return -1;
    int next = -1;
    switch (d) {
      case Direction::Right: next = column(cell) + 1 < step ? cell + 1 : -1; break;
      case Direction::Left: next = column(cell) > 0 ? cell - 1 : -1; break;
      case Direction::Down: next = cell + step; break;
      case Direction::Up: next = cell - step; break;
    }
    return contains(next) ? next : -1;
  }

  // The index difference of one step in direction d, with no bounds test: for boards padded with a wall.
  constexpr int offset(Direction d) const {
    switch (d) {
      case Direction::Right: return 1;
      case Direction::Left: return -1;
      case Direction::Down: return step;
      case Direction::Up: return -step;
    }
    return 0;
  }

  constexpr CellsAround around(int cell) const {
    CellsAround out;
    for (Direction d : kDirections)
      if (int n = neighbour(cell, d); n >= 0) out.cells[static_cast<std::size_t>(out.count++)] = n;
    return out;
  }

  // Centre of a cell in world units: (0.5 - N/2 + column, N/2 - 0.5 - row).
  Vec3 cellCenter(int cell) const {
    const float half = static_cast<float>(side) * 0.5f;
    return {0.5f - half + static_cast<float>(column(cell)), half - 0.5f - static_cast<float>(row(cell)), 0};
  }

  // The cell whose square holds the world point (z ignored); -1 off the board.
  int cellAt(Vec3 point) const {
    const float half = static_cast<float>(side) * 0.5f;
    const float c = std::floor(point.x + half), r = std::floor(half - point.y);
    if (c < 0 || r < 0 || c >= static_cast<float>(side) || r >= static_cast<float>(side)) return -1;
    const int cell = at(static_cast<int>(r), static_cast<int>(c));
    return contains(cell) ? cell : -1;
  }

  // The first cell met going straight down from the world point: the cell holding it, or for a point above
  // the board over one of its columns, that column's top cell; -1 otherwise.
  int cellBelow(Vec3 point) const {
    const float half = static_cast<float>(side) * 0.5f;
    return cellAt({point.x, std::min(point.y, half - 0.5f), point.z});
  }
};

// A pointer on a board, as a board's input step reads it: the point in the board's world units (the grid's:
// x right, y up, centred on the origin; z ignored), what the pointer did there, and whether it is a finger.
// A finger may begin a press in a frame in which it slides onto the board; the mouse only in the frame its
// button goes down.
enum class PointerPhase { Down, Moved, Up };
struct PointerEvent {
  Vec3 point;
  PointerPhase phase = PointerPhase::Down;
  bool touch = false;
};

// Every cell's neighbours as `around` gives them, worked out once for a grid. A plain value: it owns its
// table, so a copy stays valid whatever other grid is worked out later.
class NeighbourTable {
 public:
  NeighbourTable() = default;
  explicit NeighbourTable(const Grid& grid) : around_(static_cast<std::size_t>(grid.cells > 0 ? grid.cells : 0)) {
    for (int cell = 0; cell < grid.cells; ++cell) around_[static_cast<std::size_t>(cell)] = grid.around(cell);
  }

  // The neighbours of a cell of the grid (0 <= cell < cells).
  const CellsAround& operator[](int cell) const { return around_[static_cast<std::size_t>(cell)]; }
  int cells() const { return static_cast<int>(around_.size()); }

 private:
  std::vector<CellsAround> around_;
};

}  // namespace tw
