// The one-stroke board as a plain state: the cells a path may use, the start cell and the path drawn so far,
// with presses and drags as moves, and the pointer events (in board units) that interpret turns into them.
#pragma once

#include <functional>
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

// The drag in progress, all the board's screen remembers of the pointer between events: whether a press is
// held and where the pointer was at the gesture's last event, in board units (none between gestures).
struct StrokeUi {
  bool pressed = false;
  std::optional<Vec2> last;
  friend bool operator==(const StrokeUi&, const StrokeUi&) = default;
};

// What an event asks of the board: the moves to apply in order (none: the event changes nothing) and the
// drag state after it.
struct StrokeStep {
  std::vector<StrokeMove> moves;
  StrokeUi ui;
};

// Turns a pointer event into moves, changing nothing:
// - a press (Down, or a touch's Moved while no press is held) begins on the first open cell the pointer's
//   segment since the last event reaches: a Press there and a Drag onto it, then a Drag onto every later cell;
// - a Moved while pressed is a Drag onto each cell the segment from the last point crosses, in order;
// - Up ends the press.
// Cells come from the grid; a segment through a cell corner takes the horizontal neighbour first (the vertical
// one where that is a hole or already on the path), so two cells in a row are always side by side.
StrokeStep interpret(const StrokeBoard& board, const StrokeUi& ui, PointerEvent event);

// The cells of `grid` that the segment from `from` to `to` (board units) enters, in order, without the cell
// `from` lies in; neighbour by neighbour, a corner crossed through the cell `preferCorner` says (given the two
// candidates, true for the first, the horizontal step). Cells off the grid are left out.
std::vector<int> cellsCrossed(const Grid& grid, Vec2 from, Vec2 to,
                              const std::function<bool(int horizontal, int vertical)>& preferCorner = {});

// The path runs through every open cell.
inline bool coversBoard(const StrokeBoard& board) {
  return board.cellCount > 0 && static_cast<int>(board.path.size()) == board.cellCount;
}

}  // namespace tw::play
