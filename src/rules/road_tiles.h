// Road tile codes (kind, ports, tag, fixed form) and the neighbour test that every road tool shares.
#pragma once

#include <string_view>

#include "rules/grid.h"

namespace tw::road {

// Port bits: toward the row above (index - step), the row below, the left and the right neighbour.
enum Port : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

enum class TileKind { Empty, Start, End, Middle, FixedMiddle, Blank, FixedBlank, Unknown };

TileKind tileKind(char code);
// Ports of a tile code; 0 for blanks, empty cells and unknown codes.
unsigned tilePorts(char code);
// Tag of a tile's template: "start", "end", "middle", "fixedmiddle", "blank", "fixedblank"; "" otherwise.
std::string_view tileTag(char code);

// The cell that one port of `cell` leads to; -1 off the board or for anything but one port bit.
constexpr int portNeighbour(const Grid& g, int cell, unsigned port) {
  switch (port) {
    case kUp: return g.neighbour(cell, Direction::Up);
    case kDown: return g.neighbour(cell, Direction::Down);
    case kLeft: return g.neighbour(cell, Direction::Left);
    case kRight: return g.neighbour(cell, Direction::Right);
    default: return -1;
  }
}
// The port that faces one port bit from the neighbour's side (up and down, left and right); 0 for anything else.
constexpr unsigned oppositePort(unsigned port) {
  switch (port) {
    case kUp: return kDown;
    case kDown: return kUp;
    case kLeft: return kRight;
    case kRight: return kLeft;
    default: return 0;
  }
}

// The port letter of one port bit: "U", "D", "L" or "R"; '#' for anything else.
char portLetter(unsigned port);
// The port bit of a port letter; 0 for anything else.
unsigned portOfLetter(char letter);

// Two-port tiles that the shuffle may move ("HVWXYZ"), and every movable tile (those and "B").
inline bool isMovableTwoPort(char code) { return code == 'H' || (code >= 'V' && code <= 'Z'); }
inline bool isMovable(char code) { return code == 'B' || isMovableTwoPort(code); }
// The fixed form of a movable tile ("H" gives "h", "B" gives "b"); any other code is returned as it is.
char fixedCode(char code);
// The movable form of a fixed tile ("h" gives "H", "b" gives "B"); any other code is returned as it is.
char movableCode(char code);
// Codes that get a tile template on the board: every code but "#" and "b".
bool placesTile(char code);
// Codes that get a hint template: road tiles, fixed or not (not "#", "B" or "b").
bool placesHint(char code);

// The road tools' neighbour test on `g`: true when v2 is on the board and v1, v2 share a row and differ by
// 1, or lie in neighbouring rows of one column. v1 itself is not bounds-tested, so unlike
// Grid::areNeighbours a v1 just off the board may still pass (-1 and 0 share row 0 after truncation).
inline bool checkConnected(const Grid& g, int v1, int v2) {
  if (!g.contains(v2)) return false;
  const int rows = g.row(v1) - g.row(v2);
  if (rows == 0) return v1 - v2 == 1 || v2 - v1 == 1;
  return (rows == 1 || rows == -1) && g.column(v1) == g.column(v2);
}

}  // namespace tw::road
