// The play screen's rules over cell indices: extending and cutting the path, completion, the unlock of the
// next level, and the road operations' move records.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::play {

// A press that begins a drag on `cell`: when the cell lies on the path, the path is cut just before it (the
// drag step of the same frame adds it back as the new end).
void cutAt(std::vector<int>& path, int cell);

// The drag moved onto `cell` of an n x n board. The cell is appended when the path is empty or it neighbours
// the path's end; a cell already on the path is first cut off with everything after it. True when appended.
bool dragOnto(std::vector<int>& path, int cell, int n);

// The path covers the board when it holds as many cells as the board has non-hole cells.
inline bool coversBoard(const std::vector<int>& path, int cellCount) {
  return cellCount > 0 && static_cast<int>(path.size()) == cellCount;
}

// Marks level `level` (from 1) completed and opens the next one when it is locked; the last level opens
// nothing. Levels outside the array change nothing.
void completeLevel(std::vector<std::int32_t>& progress, int level);

// The play screen's widest board: six columns.
inline constexpr int kMaxPlayableSide = 6;

// A pack line as the play screen builds it: the first N x N characters after a byte-order mark, checked by the
// level parser; error says why the board cannot be played (empty when it can).
struct PlayableLine {
  std::string text;
  std::string error;
};
PlayableLine playableLevelLine(std::string_view line);

// One slide "from:to" in decimal cell indices.
struct MoveRecord {
  int from = 0;
  int to = 0;
  bool operator==(const MoveRecord&) const = default;
};
// The record, or none when the text is not two decimal numbers around one colon.
std::optional<MoveRecord> parseMoveRecord(std::string_view text);
std::string formatMoveRecord(MoveRecord m);

}  // namespace tw::play
