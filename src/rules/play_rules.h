// The play screen's rules beside its board: the unlock of the next level, the level lines it can show, and
// the moves between levels with their adverts.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tw::play {

// Marks level `level` (from 1) completed and opens the next one when it is locked; the last level opens
// nothing. Levels outside the array change nothing.
void completeLevel(std::vector<std::int32_t>& progress, int level);

// The levels of a pack's progress array that are completed (the array's first kLevelsPerPack elements).
int completedLevels(const std::vector<std::int32_t>& progress);
// "n/300": n completed levels out of the pack's.
std::string completedOfPack(int completed);

// The play screen's widest board: six columns.
inline constexpr int kMaxPlayableSide = 6;

// A pack line as the play screen builds it: the first N x N characters after a byte-order mark, checked by the
// level parser; error says why the board cannot be played (empty when it can).
struct PlayableLine {
  std::string text;
  std::string error;
};
PlayableLine playableLevelLine(std::string_view line);

// A level of a pack, both counted from 1.
struct LevelChoice {
  int pack = 1;
  int level = 1;
  friend bool operator==(LevelChoice, LevelChoice) = default;
};
// The level after `at`: the next one, or level 1 of the next pack after the last; the last level of the
// last pack stays where it is. Locked levels count like any other.
LevelChoice nextLevel(LevelChoice at);
// The last level of the last pack: nothing comes after it.
bool isLastLevel(LevelChoice at);
// The level before `at` in the same pack, never below 1.
LevelChoice previousLevel(LevelChoice at);
// A full-screen advert follows the completion of `level` of `pack` at the pack's rate (every 10th level of
// pack 1, 8th of pack 2, 6th, 4th, 3rd and 3rd); never for another pack.
bool advertAfterLevel(int pack, int level);

}  // namespace tw::play
