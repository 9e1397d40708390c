// The board's keys as stroke-board moves.
#include "game/board_keys.h"

namespace tw {

std::optional<BoardKey> boardKeyOf(Key key) {
  switch (key) {
    case Key::Right: return BoardKey::Right;
    case Key::Left: return BoardKey::Left;
    case Key::Down: return BoardKey::Down;
    case Key::Up: return BoardKey::Up;
    case Key::Backspace: return BoardKey::TakeBack;
    default: return std::nullopt;
  }
}

int keyCursorCell(const play::StrokeBoard& board) { return board.path.empty() ? board.start : board.path.back(); }

std::vector<play::StrokeMove> keyMoves(const play::StrokeBoard& board, BoardKey key) {
  using Kind = play::StrokeMove::Kind;
  std::vector<play::StrokeMove> moves;
  if (key == BoardKey::TakeBack) {
    // A press on the last cell cuts the path just before it.
    if (board.started && !board.path.empty()) moves.push_back({Kind::Press, board.path.back()});
  } else {
    static constexpr Direction kOf[] = {Direction::Right, Direction::Left, Direction::Down, Direction::Up};
    const int target = board.grid.neighbour(keyCursorCell(board), kOf[static_cast<int>(key)]);
    if (target < 0) return {};
    // The line begins as a press and a drag on the start cell would begin it, then steps onto the target.
    if (!board.started) moves.push_back({Kind::Press, board.start});
    if (board.path.empty()) moves.push_back({Kind::Drag, board.start});
    moves.push_back({Kind::Drag, target});
  }
  // All or nothing: a step into a hole does not begin the line either.
  play::StrokeBoard after = board;
  for (const play::StrokeMove& move : moves) {
    auto next = play::apply(after, move);
    if (!next) return {};
    after = std::move(*next);
  }
  return moves;
}

}  // namespace tw
