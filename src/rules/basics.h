// Pieces every level reader shares: the table of packs, how a character or a cell reads in an error line and
// the "Level n" record lookup.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr int kPackCount = 6;
inline constexpr int kLevelsPerPack = 300;

struct PackInfo {
  int number;                 // 1 Practice ... 6 Extreme
  std::string_view name;      // "Practice"
  std::string_view resource;  // text resource of the pack's levels
};

inline constexpr std::array<PackInfo, kPackCount> kPacks{{
    {1, "Practice", "Corvale_Levels_Practice"},
    {2, "Entrance", "Corvale_Levels_Entrance"},
    {3, "Easy", "Corvale_Levels_Easy"},
    {4, "Medium", "Corvale_Levels_Medium"},
    {5, "Hard", "Corvale_Levels_Hard"},
    {6, "Extreme", "Corvale_Levels_Extreme"},
}};

// The pack with this number; null outside 1 to 6.
inline const PackInfo* packInfo(int number) {
  return number >= 1 && number <= kPackCount ? &kPacks[number - 1] : nullptr;
}

// How a character reads in an error line: 'x' when printable, else its code.
std::string describeChar(char c);
// "row 2 column 3" for a cell of an n x n board.
std::string describeCell(int n, int cell);

// Index of the line that reads "Level n" (a carriage return or blanks at its end allowed); none when absent.
std::optional<std::size_t> findLevelRecord(const std::vector<std::string>& lines, int n);

}  // namespace tw
