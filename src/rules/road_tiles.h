// Road tile codes (kind, ports, tag, fixed form) and the cell geometry that every road tool shares.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tw::road {

// Port bits: toward the row above (index - step), the row below, the left and the right neighbour.
enum Port : unsigned { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };

enum class TileKind { Empty, Start, End, Middle, FixedMiddle, Blank, FixedBlank, Unknown };

TileKind tileKind(char code);
// Ports of a tile code; 0 for blanks, empty cells and unknown codes.
unsigned tilePorts(char code);
// Tag of a tile's template: "start", "end", "middle", "fixedmiddle", "blank", "fixedblank"; "" otherwise.
std::string_view tileTag(char code);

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

// Cells of a board as the tools address them: `step` is the row width used for neighbours and ports,
// `cells` the number of cells tested (5 and 25 in the interactive converter, 4 and 16 in the 4x4 batch).
struct Geometry {
  int step = 0;
  int cells = 0;
  static Geometry square(int n) { return {n, n * n}; }
};

// True when v2 is on the board and v1, v2 share a row and differ by 1, or lie in neighbouring rows of
// one column. v1 itself is not bounds-tested.
inline bool checkConnected(Geometry g, int v1, int v2) {
  if (v2 < 0 || v2 > g.cells - 1) return false;
  const int row1 = v1 / g.step, row2 = v2 / g.step;
  if (row1 == row2) return v1 - v2 == 1 || v2 - v1 == 1;
  return (row1 - row2 == 1 || row2 - row1 == 1) && v1 % g.step == v2 % g.step;
}

}  // namespace tw::road

namespace tw::road {

// Per cell (at most 64) the cells tested as its neighbours, in the order right, left, down, up (v + 1,
// v - 1, v + step, v - step), with -1 where checkConnected fails.
using NeighbourTable = std::array<std::array<std::int8_t, 4>, 64>;
// Built once per thread for the geometry last asked for; valid until another geometry is asked for.
const NeighbourTable& neighbourTable(Geometry g);

}  // namespace tw::road
