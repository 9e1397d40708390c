// A plain reader of road tiles: a table of openings per code and a depth-first search by increasing depth.
#include "oracles/road_tile_reader.h"

#include <cmath>
#include <cstring>

namespace tw::oracle {

namespace {

// Openings as letters: n (row above), s (row below), w (left), e (right).
const char* openings(char code) {
  switch (code) {
    case 'u':
    case 'U': return "n";
    case 'd':
    case 'D': return "s";
    case 'l':
    case 'L': return "w";
    case 'r':
    case 'R': return "e";
    case 'H':
    case 'h': return "we";
    case 'V':
    case 'v': return "ns";
    case 'W':
    case 'w': return "se";
    case 'X':
    case 'x': return "sw";
    case 'Y':
    case 'y': return "ne";
    case 'Z':
    case 'z': return "nw";
    // Empty cells and blanks open no way, so a road can't enter them.
    default: return "";
  }
}

bool opensTo(char code, char way) { return std::strchr(openings(code), way) != nullptr; }

char facing(char way) {
  switch (way) {
    case 'n': return 's';
    case 's': return 'n';
    case 'w': return 'e';
    default: return 'w';
  }
}

bool isStartTile(char code) { return code == 'u' || code == 'd' || code == 'l' || code == 'r'; }
bool isEndTile(char code) { return code == 'U' || code == 'D' || code == 'L' || code == 'R'; }
// strchr also finds the terminating zero, hence the test for '\0'. Lower-case two-port tiles are
// fixed and so are not listed.
bool slides(char code) { return std::strchr("BHVWXYZ", code) != nullptr && code != '\0'; }

int sideOf(const std::string& layout) {
  // Rounds before squaring back, so that only true squares pass: 36 gives 6, while 35 also rounds
  // to 6 but fails the check and gives 0.
  int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(layout.size()))));
  return n * n == static_cast<int>(layout.size()) ? n : 0;
}

// The cell one step `way` from (row, column), or -1 off the board.
int stepFrom(int n, int row, int column, char way) {
  if (way == 'n') --row;
  if (way == 's') ++row;
  if (way == 'w') --column;
  if (way == 'e') ++column;
  if (row < 0 || row >= n || column < 0 || column >= n) return -1;
  return row * n + column;
}

// Tries every slide into every empty cell, going one level deeper each time. Each swap is undone
// before returning, even on success, so the caller gets its layout back unchanged.
bool searchSlides(std::string& layout, int n, int slidesLeft) {
  if (roadJoinedPlain(layout)) return true;
  if (slidesLeft == 0) return false;
  for (int hole = 0; hole < n * n; ++hole) {
    if (layout[hole] != '#') continue;
    for (char way : std::string("nswe")) {
      const int from = stepFrom(n, hole / n, hole % n, way);
      if (from < 0 || !slides(layout[from])) continue;
      std::swap(layout[hole], layout[from]);
      const bool joined = searchSlides(layout, n, slidesLeft - 1);
      std::swap(layout[hole], layout[from]);
      if (joined) return true;
    }
  }
  return false;
}

}  // namespace

bool roadJoinedPlain(const std::string& layout) {
  const int n = sideOf(layout);
  int cell = -1;
  for (int k = 0; k < n * n; ++k)
    if (isStartTile(layout[k])) cell = k;
  if (cell < 0) return false;
  char way = openings(layout[cell])[0];
  // The step limit ends the walk on any layout, since a board has only n * n cells to visit.
  for (int steps = 0; steps < n * n; ++steps) {
    const int next = stepFrom(n, cell / n, cell % n, way);
    if (next < 0 || !opensTo(layout[next], facing(way))) return false;
    if (isEndTile(layout[next])) return true;
    const char* open = openings(layout[next]);
    if (std::strlen(open) != 2) return false;
    // Leaves by the opening it did not come in through: moving 'n' into a 'W' tile enters by 's',
    // so the walk goes on 'e'.
    way = open[0] == facing(way) ? open[1] : open[0];
    cell = next;
  }
  return false;
}

// Depths are tried from 0 upward, so the first that succeeds is the fewest slides. All depths
// share one board, which relies on searchSlides restoring it.
int slidesToJoinPlain(const std::string& layout, int limit) {
  const int n = sideOf(layout);
  std::string board = layout;
  for (int depth = 0; depth <= limit; ++depth)
    if (searchSlides(board, n, depth)) return depth;
  return -1;
}

}  // namespace tw::oracle
