// The letter table and the board string checks.
#include "rules/link_board.h"

#include <array>
#include <cmath>
#include <cstdlib>


namespace tw::link {

// Maps letters to colours and checks board strings before other code relies on them. The table
// rows stand in letter order, so the number from colourIndex is also the row that letterInfo
// returns. boardProblem has to pass before pairProblem is called, because the latter counts dots
// by colour index without testing for -1.
const std::array<LetterInfo, kColourCount>& letterTable() {
  static const std::array<LetterInfo, kColourCount> table = {{
      {'A', "blue", "DotA", "LinkA"},
      {'B', "red", "DotB", "LinkB"},
      {'C', "green", "DotC", "LinkC"},
      {'D', "yellow", "DotD", "LinkD"},
      {'E', "orange", "DotE", "LinkE"},
      {'F', "blueD", "DotF", "LinkF"},
      {'G', "white", "DotG", "LinkG"},
      {'H', "brown", "DotH", "LinkH"},
      {'I', "greenD", "DotI", "LinkI"},
      {'J', "milk", "DotJ", "LinkJ"},
      {'K', "pink", "DotK", "LinkK"},
      {'L', "purple", "DotL", "LinkL"},
      {'M', "redD", "DotM", "LinkM"},
      {'N', "gray", "DotN", "LinkN"},
      {'O', "orangeD", "DotO", "LinkO"},
      {'P', "brownL", "DotP", "LinkP"},
  }};
  return table;
}

int colourIndex(char c) {
  if (c >= 'A' && c < 'A' + kColourCount) return c - 'A';
  if (c >= 'a' && c < 'a' + kColourCount) return c - 'a';
  return -1;
}

// Returns a copy of the row; its string views point at literals, so they stay valid.
std::optional<LetterInfo> letterInfo(char c) {
  const int index = colourIndex(c);
  if (index < 0) return std::nullopt;
  return letterTable()[index];
}

// Rounds down, so a length of 10 gives 3; callers must square the result to learn whether the
// board is really square.
int boardSide(std::size_t length) { return static_cast<int>(std::sqrt(static_cast<float>(length))); }

std::optional<std::string> boardProblem(std::string_view board) {
  const int n = boardSide(board.size());
  // The empty board needs its own test, since 0 * 0 equals its length.
  if (board.empty() || static_cast<std::size_t>(n) * n != board.size()) {
    return "board length " + std::to_string(board.size()) + " is not a square";
  }
  for (std::size_t k = 0; k < board.size(); ++k) {
    if (board[k] != kEmpty && colourIndex(board[k]) < 0) {
      return "character " + describeChar(board[k]) + " at " + describeCell(n, static_cast<int>(k)) +
             " is not in the letter table (\"#\", \"A\" to \"P\", \"a\" to \"p\")";
    }
  }
  return std::nullopt;
}

// Only capitals count as dots; line cells are skipped. Letters are checked from A to P, so the one
// reported is the first in the alphabet, not on the board.
std::optional<std::string> pairProblem(std::string_view board) {
  std::array<int, kColourCount> dots{};
  for (char c : board) {
    if (isUpper(c)) ++dots[colourIndex(c)];
  }
  for (int k = 0; k < kColourCount; ++k) {
    // Zero is fine: a board need not use every colour.
    if (dots[k] != 0 && dots[k] != 2) {
      return "dot " + describeChar(static_cast<char>('A' + k)) + " stands on " + std::to_string(dots[k]) +
             " cells, not 2";
    }
  }
  return std::nullopt;
}

// "AaA" becomes "A#A"; the length and the dots' places do not change.
std::string puzzleOf(std::string_view board) {
  std::string puzzle(board);
  for (char& c : puzzle) {
    if (isLower(c)) c = kEmpty;
  }
  return puzzle;
}

}  // namespace tw::link
