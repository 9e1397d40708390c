// The one-stroke board driven by random presses and drags: the path stays a chain of neighbouring open cells
// from the start cell with no cell twice, and a refused move changes nothing.
// Input: a level string (up to 8 x 8 characters), a line feed, then one byte a move (top bit: drag, else
// press; the rest picks a cell, one off each end of the board included).
#include <algorithm>
#include <string>

#include "fuzz_support.h"
#include "rules/stroke_board.h"

namespace {

constexpr std::size_t kMaxLevel = 64;

void checkPath(const tw::play::StrokeBoard& b, std::string_view level) {
  fuzz::require(b.path.empty() || b.started, "a path only after the line has begun", level);
  for (std::size_t i = 0; i < b.path.size(); ++i) {
    const int cell = b.path[i];
    fuzz::require(b.grid.contains(cell) && b.open[static_cast<std::size_t>(cell)], "the path runs on open cells",
                  level);
    fuzz::require(std::count(b.path.begin(), b.path.end(), cell) == 1, "no cell twice on the path", level);
    if (i == 0) fuzz::require(cell == b.start, "the path begins at the start cell", level);
    else fuzz::require(b.grid.areNeighbours(b.path[i - 1], cell), "each cell neighbours the one before", level);
  }
  fuzz::require(static_cast<int>(b.path.size()) <= b.cellCount, "the path is no longer than the board", level);
  fuzz::require(tw::play::coversBoard(b) == (b.cellCount > 0 && static_cast<int>(b.path.size()) == b.cellCount),
                "covering is holding every open cell", level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const std::size_t end = in.find('\n');
  const std::string level(in.substr(0, std::min(end, kMaxLevel)));
  std::string_view moves = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
  tw::play::StrokeBoard board = tw::play::strokeBoard(level);
  fuzz::require(board.start < 0 || level[static_cast<std::size_t>(board.start)] == 'A', "the start is the A cell",
                level);
  const int span = board.grid.cells + 2;
  while (!moves.empty()) {
    const unsigned b = fuzz::takeByte(moves);
    const tw::play::StrokeMove move{(b & 0x80) ? tw::play::StrokeMove::Kind::Drag : tw::play::StrokeMove::Kind::Press,
                                    static_cast<int>(b & 0x7f) % span - 1};
    const tw::play::StrokeBoard before = board;
    if (auto next = tw::play::apply(board, move)) {
      fuzz::require(!(*next == before), "an accepted move changes the board", level);
      board = *next;
    }
    fuzz::require(board.grid == before.grid && board.open == before.open && board.start == before.start,
                  "the cells and the start never change", level);
    checkPath(board, level);
  }
  return 0;
}
