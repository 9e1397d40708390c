// The road slide board as a plain state: the tile layout, slides as data with their record text "from:to",
// the one parser of move records, the backwards replay that takes a board back along its slides, and the
// input step that turns presses on the board into slides.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/grid.h"

namespace tw::road {

// One slide: the tile in cell `from` moved into the empty cell `to`. Its record is "from:to".
struct Move {
  int from = 0;
  int to = 0;
  friend bool operator==(Move, Move) = default;
};
std::string moveRecord(Move move);
// One record "from:to" of two decimal cell indices; a record read from a line may end in "\r". Nothing for
// any other text.
std::optional<Move> parseMove(std::string_view record);

// The move records of a solution text, each followed by "," ("7:2,8:7,"); nothing for a text that is not
// in that form. The empty text is no slide at all.
std::optional<std::vector<Move>> parseSolution(std::string_view solution);
std::string solutionText(std::span<const Move> moves);

// The slide that undoes `move`: the tile goes back from `to` into `from`.
constexpr Move reversed(Move move) { return {move.to, move.from}; }
// The slides that take a board back along `recorded` (oldest first) to where it started: the last slide
// undone first.
std::vector<Move> backwardsReplay(std::span<const Move> recorded);
// The same over records as text, as the screens keep them: each record with the slide that undoes it,
// nothing for a text that is no move record.
struct ReplayStep {
  std::string record;
  std::optional<Move> slide;
};
std::vector<ReplayStep> backwardsReplay(std::span<const std::string> records);

// A road board: N x N tile codes row by row on `grid`, "#" for an empty cell.
struct RoadBoard {
  Grid grid;
  std::string layout;
  friend bool operator==(const RoadBoard&, const RoadBoard&) = default;
};
// The board of a layout of side x side codes, neighbours counted on rows `step` wide.
RoadBoard roadBoard(std::string layout, int side, int step);

// The board after `move`: a movable tile ("B" or a two-port tile) slides into an empty neighbouring cell.
// Nothing for any other move, and the board stays as it was.
std::optional<RoadBoard> apply(const RoadBoard& board, Move move);

// The road screens' selection in progress: the empty cell and the tile picked so far, -1 for none.
struct RoadBoardUi {
  int blank = -1;
  int tile = -1;
  friend bool operator==(const RoadBoardUi&, const RoadBoardUi&) = default;
};
// A press on `cell`: the selection it leaves, and once both an empty cell and a tile are picked, the slide of
// the tile into the empty cell (the screen then starts a new selection, whether the slide is taken or not).
struct RoadTap {
  int cell = -1;
  RoadBoardUi ui;
  std::optional<Move> move;
};
// What a pointer event does on `board`, the layout the screen shows: a press on a cell that shows no tile
// (empty, or a fixed blank) picks the empty cell, a press on a movable tile picks the tile, each in place of
// the earlier pick of its kind; a press on any other cell (the start, an end, a fixed tile) leaves the
// selection as it is. Nothing for a drag, a release or a press off the board. The board is not changed:
// `apply` (or the puzzle's own rules) takes the move.
std::optional<RoadTap> interpret(const RoadBoard& board, const RoadBoardUi& ui, PointerEvent event);

}  // namespace tw::road
