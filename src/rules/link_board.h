// The link board string: its letter table, its size and cell layout, and the checks a board must pass.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rules/basics.h"
#include "rules/types.h"

namespace tw::link {

// One colour of the letter table: dot letter, colour tag of its segments, and the two templates.
struct LetterInfo {
  char letter = 'A';
  std::string_view tag;              // "blue"
  std::string_view dotTemplate;      // "DotA"
  std::string_view segmentTemplate;  // "LinkA"
};

inline constexpr int kColourCount = 16;
inline constexpr char kEmpty = '#';

// The sixteen colours, A to P.
const std::array<LetterInfo, kColourCount>& letterTable();

// 0 to 15 for "A" to "P" and "a" to "p"; -1 for any other character.
int colourIndex(char c);
// The table row of a dot or line-cell letter; nothing outside the table.
std::optional<LetterInfo> letterInfo(char c);

// ASCII case tests and changes, as the board rules see them (any letter, not only the table's).
inline bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool isLower(char c) { return c >= 'a' && c <= 'z'; }
inline char toUpper(char c) { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
inline char toLower(char c) { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// N of a board string: the integer part of the square root of its length, taken in single precision.
int boardSide(std::size_t length);

// Why a string is not a link board: its length is not a square, or a character is outside the table
// ("#", "A" to "P", "a" to "p"). Nothing when it is one. The reason names the cell by row and column.
std::optional<std::string> boardProblem(std::string_view board);

// Why a board's dots make no puzzle: the first letter that stands on one cell or on more than two
// ("dot 'A' stands on 3 cells, not 2"). Nothing when every letter used stands on exactly two.
std::optional<std::string> pairProblem(std::string_view board);

// The puzzle of a solved board: every line cell emptied, dots kept.
std::string puzzleOf(std::string_view board);

using tw::describeCell;
using tw::describeChar;

}  // namespace tw::link
