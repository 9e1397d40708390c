// The one-stroke board, its moves, and the pointer events that make them.
#include "rules/stroke_board.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw::play {

// Turns level text into a board and works out moves as new values. strokeBoard marks the usable
// cells and takes the first 'A' as the start, which stays -1 when the text has none. apply copies
// the board it is given, changes the copy and returns it, so a refused move costs the caller
// nothing.
StrokeBoard strokeBoard(std::string_view level) {
  const int n = static_cast<int>(std::sqrt(static_cast<double>(level.size())));
  StrokeBoard board;
  board.grid = Grid::square(n);
  board.open.assign(static_cast<std::size_t>(board.grid.cells), false);
  for (int k = 0; k < board.grid.cells; ++k) {
    const char c = level[static_cast<std::size_t>(k)];
    if (c == '#') continue;
    board.open[static_cast<std::size_t>(k)] = true;
    ++board.cellCount;
    if (c == 'A' && board.start < 0) board.start = k;
  }
  return board;
}

namespace {

bool isOpen(const StrokeBoard& board, int cell) {
  return board.grid.contains(cell) && board.open[static_cast<std::size_t>(cell)];
}

// Cuts the path just before `cell`; false when the cell is not on it.
bool cutBefore(std::vector<int>& path, int cell) {
  const auto it = std::find(path.begin(), path.end(), cell);
  if (it == path.end()) return false;
  path.erase(it, path.end());
  return true;
}

}  // namespace

std::optional<StrokeBoard> apply(const StrokeBoard& board, StrokeMove move) {
  if (!isOpen(board, move.cell)) return std::nullopt;
  StrokeBoard next = board;
  if (move.kind == StrokeMove::Kind::Press) {
    if (!board.started) {
      if (move.cell != board.start) return std::nullopt;
      next.started = true;
      next.path.clear();
      return next;
    }
    if (!cutBefore(next.path, move.cell)) return std::nullopt;
    return next;
  }
  if (!board.started) return std::nullopt;
  // An empty path has no last cell to step from, so the line can only enter at the start.
  const bool extends = board.path.empty() ? move.cell == board.start
                                          : board.grid.areNeighbours(board.path.back(), move.cell);
  if (!extends) return std::nullopt;
  // Dragging back shortens the line: with path 4, 5, 6 and a drag onto 5, the cut leaves 4 and the
  // push gives 4, 5.
  cutBefore(next.path, move.cell);
  next.path.push_back(move.cell);
  return next;
}

namespace {

// A point in grid coordinates: u along the columns (right), v along the rows (down), one per cell.
struct GridPoint {
  double u, v;
};

GridPoint gridPoint(const Grid& grid, Vec2 p) {
  const double half = grid.side * 0.5;
  return {static_cast<double>(p.x) + half, half - static_cast<double>(p.y)};
}

// Clips the segment a + t (b - a), t in [t0, t1], to the square [0, side] on both axes; false when it misses.
bool clipToSquare(GridPoint a, GridPoint b, double side, double& t0, double& t1) {
  const double d[2] = {b.u - a.u, b.v - a.v}, p[2] = {a.u, a.v};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) {
      if (p[axis] < 0 || p[axis] > side) return false;
      continue;
    }
    double ta = (0 - p[axis]) / d[axis], tb = (side - p[axis]) / d[axis];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

std::vector<int> cellsCrossed(const Grid& grid, Vec2 from, Vec2 to,
                              const std::function<bool(int horizontal, int vertical)>& preferCorner) {
  std::vector<int> out;
  const int n = grid.side;
  if (n <= 0) return out;
  const GridPoint a = gridPoint(grid, from), b = gridPoint(grid, to);
  const int startCell = grid.cellAt({from.x, from.y, 0});
  double t0 = 0, t1 = 1;
  if (!clipToSquare(a, b, n, t0, t1)) return out;
  const double du = b.u - a.u, dv = b.v - a.v;
  // The walk starts where the segment enters the board, in the cell that point lies in (the far edge belongs to
  // the last row or column).
  auto column = [n](double u) { return std::clamp(static_cast<int>(std::floor(u)), 0, n - 1); };
  int c = column(a.u + t0 * du), r = column(a.v + t0 * dv);
  const int endC = column(a.u + t1 * du), endR = column(a.v + t1 * dv);
  auto emit = [&](int row, int col) {
    const int cell = grid.at(row, col);
    if (cell != startCell && (out.empty() || out.back() != cell)) out.push_back(cell);
  };
  emit(r, c);
  const int su = du > 0 ? 1 : -1, sv = dv > 0 ? 1 : -1;
  // Segment parameter at which the walk next crosses a column or row line.
  auto nextT = [](double p, double d, int cell, int step) {
    if (d == 0) return std::numeric_limits<double>::infinity();
    const double line = step > 0 ? cell + 1 : cell;
    return (line - p) / d;
  };
  constexpr double kTie = 1e-9;  // crossings this close are one corner
  for (int guard = 0; (c != endC || r != endR) && guard < 4 * n; ++guard) {
    const double tu = nextT(a.u, du, c, su), tv = nextT(a.v, dv, r, sv);
    if (std::fabs(tu - tv) <= kTie) {
      const bool hOnGrid = c + su >= 0 && c + su < n, vOnGrid = r + sv >= 0 && r + sv < n;
      const bool viaHorizontal = hOnGrid &&
                                 (!vOnGrid || !preferCorner || preferCorner(grid.at(r, c + su), grid.at(r + sv, c)));
      if (viaHorizontal) emit(r, c + su);
      else if (vOnGrid) emit(r + sv, c);
      c += su;
      r += sv;
    } else if (tu < tv) {
      c += su;
    } else {
      r += sv;
    }
    if (c < 0 || c >= n || r < 0 || r >= n) break;
    emit(r, c);
  }
  return out;
}

namespace {

bool onPath(const StrokeBoard& board, int cell) {
  return std::find(board.path.begin(), board.path.end(), cell) != board.path.end();
}

}  // namespace

StrokeStep interpret(const StrokeBoard& board, const StrokeUi& ui, PointerEvent event) {
  using Phase = PointerPhase;
  if (event.phase == Phase::Up) return {{}, {}};
  const Vec2 point{event.point.x, event.point.y};
  StrokeStep step{{}, ui};
  step.ui.last = point;
  // At a corner the horizontal neighbour comes first, unless only the vertical one can take the path.
  auto preferCorner = [&board](int horizontal, int vertical) {
    const bool h = isOpen(board, horizontal) && !onPath(board, horizontal);
    const bool v = isOpen(board, vertical) && !onPath(board, vertical);
    return h || !v;
  };
  // The cells the pointer reached since the last event: from where it was (the cell it was in counted when
  // `withFirst`) to where it is, or only where it is when the gesture has just begun.
  auto reached = [&](bool withFirst) {
    std::vector<int> cells;
    const Vec2 from = ui.last.value_or(point);
    if (const int first = board.grid.cellAt({from.x, from.y, 0}); withFirst && first >= 0) cells.push_back(first);
    for (int cell : cellsCrossed(board.grid, from, point, preferCorner)) cells.push_back(cell);
    return cells;
  };
  if (ui.pressed && event.phase == Phase::Moved) {
    for (int cell : reached(false)) step.moves.push_back({StrokeMove::Kind::Drag, cell});
    return step;
  }
  // A press reaches the board where the pointer goes down, or where a touch sliding onto it first meets a cell.
  if (event.phase == Phase::Moved && !event.touch) return step;
  std::vector<int> cells;
  if (event.phase == Phase::Down) {
    if (const int here = board.grid.cellAt(event.point); here >= 0) cells.push_back(here);
  } else {
    cells = reached(true);
  }
  const auto first = std::find_if(cells.begin(), cells.end(), [&](int cell) { return isOpen(board, cell); });
  if (first == cells.end()) return step;
  step.ui.pressed = true;
  step.moves.push_back({StrokeMove::Kind::Press, *first});
  for (auto it = first; it != cells.end(); ++it) step.moves.push_back({StrokeMove::Kind::Drag, *it});
  return step;
}

}  // namespace tw::play
