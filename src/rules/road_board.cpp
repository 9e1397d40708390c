// The road slide board, its move records, its backwards replay and its input step.
#include "rules/road_board.h"

#include <charconv>

#include "rules/road_tiles.h"

namespace tw::road {

namespace {

// Reads and writes slides as text, reverses them for replay and applies them to a board held as a
// string of tile codes. Record text goes through parseRecord, which splits at the first colon, and
// parseCell, which wants a whole number: "7:2" is a slide, "7:" and "7:2x" are nothing. Parsing
// knows no board size; apply tests a slide against the board and returns a changed copy. interpret
// only gathers presses into a Move and leaves the slide to its caller.
std::optional<int> parseCell(std::string_view text) {
  int out = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars takes a minus sign and stops quietly at the first character it can't use, so both
  // the sign and the end are checked.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || out < 0) return std::nullopt;
  return out;
}

std::optional<Move> parseRecord(std::string_view record) {
  const std::size_t colon = record.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto from = parseCell(record.substr(0, colon));
  const auto to = parseCell(record.substr(colon + 1));
  if (!from || !to) return std::nullopt;
  return Move{*from, *to};
}

}  // namespace

std::string moveRecord(Move move) { return std::to_string(move.from) + ":" + std::to_string(move.to); }

std::optional<Move> parseMove(std::string_view record) {
  if (record.ends_with('\r')) record.remove_suffix(1);
  return parseRecord(record);
}

std::optional<std::vector<Move>> parseSolution(std::string_view solution) {
  std::vector<Move> moves;
  while (!solution.empty()) {
    const std::size_t comma = solution.find(',');
    // The last record needs its comma too: "7:2," is one slide, "7:2" fails the whole text.
    if (comma == std::string_view::npos) return std::nullopt;
    const auto move = parseRecord(solution.substr(0, comma));
    if (!move) return std::nullopt;
    moves.push_back(*move);
    solution.remove_prefix(comma + 1);
  }
  return moves;
}

std::string solutionText(std::span<const Move> moves) {
  std::string text;
  for (Move m : moves) text += moveRecord(m) + ",";
  return text;
}

std::vector<Move> backwardsReplay(std::span<const Move> recorded) {
  std::vector<Move> out;
  out.reserve(recorded.size());
  // Both the order and each slide are turned round: 7:2 then 8:7 becomes 7:8 then 2:7.
  for (auto it = recorded.rbegin(); it != recorded.rend(); ++it) out.push_back(reversed(*it));
  return out;
}

std::vector<ReplayStep> backwardsReplay(std::span<const std::string> records) {
  std::vector<ReplayStep> out;
  out.reserve(records.size());
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const auto move = parseMove(*it);
    // Unreadable text keeps its place with no slide, so the steps still match the records one for
    // one.
    out.push_back({*it, move ? std::optional<Move>(reversed(*move)) : std::nullopt});
  }
  return out;
}

RoadBoard roadBoard(std::string layout, int side, int step) {
  return {Grid{side, step, side * side}, std::move(layout)};
}

std::optional<RoadBoard> apply(const RoadBoard& board, Move move) {
  const Grid& g = board.grid;
  if (static_cast<int>(board.layout.size()) != g.cells || !g.areNeighbours(move.from, move.to)) return std::nullopt;
  if (board.layout[move.to] != '#' || !isMovable(board.layout[move.from])) return std::nullopt;
  RoadBoard next = board;
  next.layout[move.to] = board.layout[move.from];
  next.layout[move.from] = '#';
  return next;
}

std::optional<RoadTap> interpret(const RoadBoard& board, const RoadBoardUi& ui, PointerEvent event) {
  if (event.phase != PointerPhase::Down || static_cast<int>(board.layout.size()) != board.grid.cells)
    return std::nullopt;
  const int cell = board.grid.cellAt(event.point);
  if (cell < 0) return std::nullopt;
  const char code = board.layout[static_cast<std::size_t>(cell)];
  RoadTap tap{cell, ui, std::nullopt};
  // A fixed blank is picked here as well, but apply slides only into '#', so the move built from
  // it can still be refused.
  if (!placesTile(code)) tap.ui.blank = cell;
  else if (isMovable(code)) tap.ui.tile = cell;
  else return tap;
  if (tap.ui.blank >= 0 && tap.ui.tile >= 0) tap.move = Move{tap.ui.tile, tap.ui.blank};
  return tap;
}

}  // namespace tw::road
