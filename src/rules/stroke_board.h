// The one-stroke board as a plain state: the cells a path may use, the start cell and the path drawn so far,
// with presses and drags as moves.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "rules/grid.h"

namespace tw::play {

// The board of one level and the path on it. `open[k]` is false for a hole. `started` is true once a press
// on the start cell has begun the line; the path may be empty after that (a press on the start cell cuts
// it back to nothing) until the drag adds the start cell again.
struct StrokeBoard {
  Grid grid;
  std::vector<bool> open;
  int start = -1;
  int cellCount = 0;  // open cells, the start included
  bool started = false;
  std::vector<int> path;  // from the start cell, neighbour by neighbour, no cell twice
  friend bool operator==(const StrokeBoard&, const StrokeBoard&) = default;
};

// The board of a level string of N x N characters: "#" a hole, "A" the start cell, anything else a cell.
StrokeBoard strokeBoard(std::string_view level);

// A press begins a drag on a cell; a drag moves the pointer onto a cell.
struct StrokeMove {
  enum class Kind { Press, Drag };
  Kind kind = Kind::Press;
  int cell = 0;
  friend bool operator==(StrokeMove, StrokeMove) = default;
};

// The board after `move`, or nothing when the move changes nothing or is not allowed (the board stays):
// - a press on the start cell before the line has begun begins it with an empty path;
// - once begun, a press on a cell of the path cuts the path just before that cell;
// - a drag onto the start cell of an empty path, or onto a neighbour of the path's end, appends the cell,
//   first cutting the path back when the cell is already on it.
// Holes, cells off the board and drags before the line has begun are refused.
std::optional<StrokeBoard> apply(const StrokeBoard& board, StrokeMove move);

// The path runs through every open cell.
inline bool coversBoard(const StrokeBoard& board) {
  return board.cellCount > 0 && static_cast<int>(board.path.size()) == board.cellCount;
}

}  // namespace tw::play
