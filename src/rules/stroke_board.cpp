// The one-stroke board and its moves.
#include "rules/stroke_board.h"

#include <algorithm>
#include <cmath>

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

}  // namespace tw::play
