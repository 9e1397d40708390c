// The road slide board driven by random slides: the board keeps the same tiles and the same number of
// empty cells, only movable tiles move, each slide is one cell, and the backwards replay of the slides
// made gives back the board it started from.
// Input: a layout (up to 8 x 8 road codes), a line feed, then two bytes a slide: the tile's cell, and its
// direction (below 0xF0: right, left, down, up by the low two bits) or any cell.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/road_board.h"
#include "rules/road_tiles.h"

namespace {

constexpr std::size_t kMaxLayout = 64;

std::string sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const std::size_t end = in.find('\n');
  std::string layout(in.substr(0, std::min(end, kMaxLayout)));
  std::string_view slides = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
  int side = 0;
  while ((side + 1) * (side + 1) <= static_cast<int>(layout.size())) ++side;
  layout.resize(static_cast<std::size_t>(side * side));
  const tw::road::RoadBoard start = tw::road::roadBoard(layout, side, side);
  const int cells = start.grid.cells;
  tw::road::RoadBoard board = start;
  std::vector<tw::road::Move> made;
  while (slides.size() >= 2) {
    const int from = static_cast<int>(fuzz::takeByte(slides)) % (cells + 2) - 1;
    const unsigned how = fuzz::takeByte(slides);
    const int to = how < 0xF0 ? start.grid.neighbour(from, tw::kDirections[how % 4])
                              : static_cast<int>(how - 0xF0) % (cells + 2) - 1;
    const tw::road::Move move{from, to};
    fuzz::require(tw::road::parseMove(tw::road::moveRecord(move)) == move || from < 0 || to < 0,
                  "a record reads back as its slide", layout);
    auto next = tw::road::apply(board, move);
    if (!next) continue;
    fuzz::require(start.grid.areNeighbours(from, to), "a slide goes one cell", layout);
    fuzz::require(tw::road::isMovable(board.layout[static_cast<std::size_t>(from)]), "only movable tiles slide",
                  layout);
    fuzz::require(next->layout[static_cast<std::size_t>(from)] == '#', "the tile leaves an empty cell", layout);
    for (int k = 0; k < cells; ++k) {
      if (k == from || k == to) continue;
      fuzz::require(next->layout[static_cast<std::size_t>(k)] == board.layout[static_cast<std::size_t>(k)],
                    "a slide moves one tile", layout);
    }
    board = *next;
    made.push_back(move);
    fuzz::require(sorted(board.layout) == sorted(start.layout), "the board keeps its tiles and empty cells", layout);
  }
  const auto read = tw::road::parseSolution(tw::road::solutionText(made));
  fuzz::require(read && *read == made, "the solution text reads back", layout);
  for (tw::road::Move back : tw::road::backwardsReplay(made)) {
    auto next = tw::road::apply(board, back);
    fuzz::require(next.has_value(), "every replayed slide is allowed", tw::road::solutionText(made));
    board = *next;
  }
  fuzz::require(board == start, "the backwards replay gives back the start", tw::road::solutionText(made));
  return 0;
}
