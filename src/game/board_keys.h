// The board's keys as stroke-board moves: an arrow steps the path on from its end (from the start cell before
// the first move) and an arrow back onto the path cuts it there; taking back drops the path's last cell.
#pragma once
#include <optional>
#include <vector>

#include "platform/input.h"
#include "rules/stroke_board.h"

namespace tw {

enum class BoardKey { Right, Left, Down, Up, TakeBack };

// The board key a key stands for, if any (the arrows and Backspace).
std::optional<BoardKey> boardKeyOf(Key key);

// The cell the keys stand on: the path's last cell, or the start cell while the path is empty.
int keyCursorCell(const play::StrokeBoard& board);

// The moves, in order, that carry out `key` on `board`; each one is allowed by play::apply when applied in
// turn. Empty when the key changes nothing (a hole or the edge ahead, nothing to take back).
std::vector<play::StrokeMove> keyMoves(const play::StrokeBoard& board, BoardKey key);

}  // namespace tw
