// Raw path conversion: ports by road order, tile codes, empty-cell picks and blanks.
#include "tools/road/convert.h"

#include <algorithm>

#include "tools/road/random_range.h"

namespace tw::road {

namespace {

// Sets the ports of one step of the road, from road cell a to road cell j.
void link(PortGrid& grid, int step, int a, int j) {
  // Slot 0 of a cell holds the port facing the previous road cell, slot 1 the port facing the next
  // one. With step 5, going from cell 7 to cell 12 gives d = 5, so cell 7 leaves by 'D' and cell
  // 12 is entered by 'U'. Any other difference leaves both slots as they were.
  const int d = j - a;
  if (d == step) {
    grid[a][1] = 'D', grid[j][0] = 'U';
  } else if (d == -step) {
    grid[a][1] = 'U', grid[j][0] = 'D';
  } else if (d == 1) {
    grid[a][1] = 'R', grid[j][0] = 'L';
  } else if (d == -1) {
    grid[a][1] = 'L', grid[j][0] = 'R';
  }
}

// A character as a message shows it: 'x' when printable, its code otherwise.
std::string shown(char ch) {
  // A space fails the first test and is reported as "code 32", since quotes around it would be
  // hard to read.
  if (ch > ' ' && ch < 127) return std::string("'") + ch + "'";
  // The cast keeps bytes above 127 from being printed as negative numbers where char is signed.
  return "code " + std::to_string(static_cast<unsigned char>(ch));
}

}  // namespace

// Orders the road cells by letter with a counting sort, then links each one to its successor. The
// first road cell keeps '#' in slot 0 and the last keeps it in slot 1, which is how tileCodeFor
// tells the road's ends.
PortGrid derivePorts(std::string_view raw, Geometry g) {
  PortGrid grid(static_cast<std::size_t>(std::max(g.cells, 0)), {'#', '#'});
  // A raw line shorter than the board is read as far as it goes; the cells after it keep '#' in
  // both slots.
  const int cells = std::min(g.cells, static_cast<int>(raw.size()));
  const int codes = g.cells - 1;  // "A" up to "A" + cells - 2
  // Without an 'A' the road has no start, so the grid stays blank even when other letters are
  // present.
  if (codes <= 0 || raw.substr(0, cells).find('A') == std::string_view::npos) return grid;
  // Road cells in code order, cells holding one code in increasing index: the order of the linking walk.
  std::vector<int> start(codes + 1, 0), order;
  // Each letter is counted one slot above its own code, so that the running sum below turns
  // start[c] into the first position of code c in `order`.
  for (int j = 0; j < cells; ++j) {
    const int code = raw[j] - 'A';
    if (code >= 0 && code < codes) ++start[code + 1];
  }
  // For "BA#A" on a 2x2 board the counts {0, 2, 1, 0} become {0, 2, 3, 3}: the 'A' cells start at
  // 0, the 'B' cell at 2, and the last entry is the number of road cells.
  for (int c = 0; c < codes; ++c) start[c + 1] += start[c];
  order.resize(start[codes]);
  // Walking the cells upward while advancing start[code] keeps equal letters in index order;
  // "BA#A" gives the order 1, 3, 0.
  for (int j = 0; j < cells; ++j) {
    const int code = raw[j] - 'A';
    if (code >= 0 && code < codes) order[start[code]++] = j;
  }
  for (std::size_t i = 1; i < order.size(); ++i) link(grid, g.step, order[i - 1], order[i]);
  return grid;
}

// A cell with only a next port starts the road and gets the lower-case letter ('R' becomes 'r');
// one with only a previous port ends it and keeps the capital.
char tileCodeFor(char previous, char next) {
  const unsigned p = portOfLetter(previous), n = portOfLetter(next);
  if (!p) return n ? static_cast<char>(next - 'A' + 'a') : '#';
  if (!n) return previous;
  // Joining the two ports with "or" drops the direction of travel, so left to right and right to
  // left share 'H'. Two equal ports match no case and give '#'.
  switch (p | n) {
    case kLeft | kRight: return 'H';
    case kUp | kDown: return 'V';
    case kDown | kRight: return 'W';
    case kDown | kLeft: return 'X';
    case kUp | kRight: return 'Y';
    case kUp | kLeft: return 'Z';
    default: return '#';
  }
}

// On a 2x2 board "AB#C" becomes "rX#U": a start opening right, a bend joining left and down, an
// empty cell, and an end opening up.
std::string convertRaw(std::string_view raw, Geometry g) {
  const PortGrid grid = derivePorts(raw, g);
  std::string layout(grid.size(), '#');
  for (std::size_t k = 0; k < grid.size(); ++k) layout[k] = tileCodeFor(grid[k][0], grid[k][1]);
  return layout;
}

// Counts whatever is not '#', so it must be given the answer before placeBlanks writes 'B' into
// the holes.
int roadLength(std::string_view layout) {
  return static_cast<int>(std::count_if(layout.begin(), layout.end(), [](char c) { return c != '#'; }));
}

bool checkNextSlideItem(std::string_view layout, Geometry g, int position) {
  // These candidates can be negative or past the end, so both checks have to stand before
  // layout[m] is read.
  for (int m : {position + 1, position - 1, position + g.step, position - g.step}) {
    if (checkConnected(g, position, m) && m < static_cast<int>(layout.size()) && isMovableTwoPort(layout[m]))
      return true;
  }
  return false;
}

bool checkNextSlideItem2(std::span<const int> primary, Geometry g, int position) {
  for (int m : {position + 1, position - 1, position + g.step, position - g.step}) {
    if (checkConnected(g, position, m) && std::find(primary.begin(), primary.end(), m) != primary.end())
      return true;
  }
  return false;
}

// Primary cells are holes beside a movable two-port tile, where a slide is possible at once;
// secondary cells are holes beside a primary one. A hole can be in both lists.
EmptyCellCandidates emptyCellCandidates(std::string_view layout, Geometry g) {
  EmptyCellCandidates out;
  // The limit of 64 matches the bit mask below, which keeps one bit per cell.
  const int cells = std::min({g.cells, static_cast<int>(layout.size()), 64});
  const NeighbourTable& neighbours = neighbourTable(g);
  std::uint64_t primary = 0;
  for (int k = 0; k < cells; ++k) {
    if (layout[k] != '#') continue;
    for (int m : neighbours[k]) {
      if (m >= 0 && m < cells && isMovableTwoPort(layout[m])) {
        out.primary.push_back(k);
        primary |= std::uint64_t{1} << k;
        // Stops at the first fitting neighbour, so a hole is listed once and a random pick does
        // not favour it.
        break;
      }
    }
  }
  // This needs its own pass: the mask must be complete first, because a hole's primary neighbour
  // may have a higher index.
  for (int k = 0; k < cells; ++k) {
    if (layout[k] != '#') continue;
    for (int m : neighbours[k]) {
      if (m >= 0 && (primary >> m & 1)) {
        out.secondary.push_back(k);
        break;
      }
    }
  }
  return out;
}

// Takes the candidates by value because it uses them up. Secondary cells are drawn only once the
// primary list is empty, and slots left when both run out stay -1.
std::vector<int> pickEmptyCells(EmptyCellCandidates candidates, int count, Random& random) {
  std::vector<int> picks(static_cast<std::size_t>(std::max(count, 0)), -1);
  auto& [primary, secondary] = candidates;
  for (std::size_t k = 0; k < picks.size(); ++k) {
    if (k > 0) {
      // The last pick leaves both lists, since it may be in each; otherwise the same cell could be
      // drawn twice. A pick of -1 matches nothing.
      std::erase(primary, picks[k - 1]);
      std::erase(secondary, picks[k - 1]);
    }
    if (!primary.empty()) {
      picks[k] = primary[randomRange(random, 0, static_cast<int>(primary.size()))];
    } else if (!secondary.empty()) {
      picks[k] = secondary[randomRange(random, 0, static_cast<int>(secondary.size()))];
    }
  }
  return picks;
}

std::string placeBlanks(std::string_view layout, std::span<const int> picks) {
  std::string out(layout);
  for (char& c : out)
    if (c == '#') c = 'B';
  // The test reads `layout`, not `out`, whose holes are all 'B' by now. Picks of -1 and picks on
  // road cells are skipped, so "rX#U" with the single pick -1 becomes "rXBU".
  for (int k : picks)
    if (k >= 0 && k < static_cast<int>(out.size()) && layout[k] == '#') out[k] = '#';
  return out;
}

int emptyCellsForHoles(int holes) {
  if (holes <= 2) return 1;
  // The division rounds down: 3 to 5 holes give 1 empty cell and 14 give 4, which meets the fixed
  // 4 used from 15 on.
  if (holes <= 14) return holes / 3;
  return 4;
}

PreparedLevel prepareLevel(std::string_view raw, Geometry g, int emptyCells, Random& random) {
  PreparedLevel level;
  level.answer = convertRaw(raw, g);
  level.roadLength = roadLength(level.answer);
  // A count of 0 or less asks for one derived from the holes: 25 cells with a road of 15 leave 10
  // holes, hence 3 empty cells.
  const int count = emptyCells > 0 ? emptyCells : emptyCellsForHoles(g.cells - level.roadLength);
  level.original = placeBlanks(level.answer, pickEmptyCells(emptyCellCandidates(level.answer, g), count, random));
  return level;
}

// Returns the first problem found as text, or "" when the line can be converted.
std::string rawLineProblem(std::string_view line, int n) {
  const int cells = n * n;
  if (static_cast<int>(line.size()) != cells)
    return std::to_string(line.size()) + " characters, not " + std::to_string(cells);
  // Must come before the table is filled: it holds 64 entries, one for each cell of the largest
  // board.
  if (n < 1 || n > 8) return "boards of 1x1 to 8x8 only";
  std::array<int, 64> cellOf;  // by road code
  cellOf.fill(-1);
  int road = 0;
  for (int k = 0; k < cells; ++k) {
    if (line[k] == '#') continue;
    const int code = line[k] - 'A';
    if (code < 0 || code >= cells)
      return "character " + shown(line[k]) + " at position " + std::to_string(k) + " is not '#' or a road letter";
    if (cellOf[code] >= 0) return "road letter " + shown(line[k]) + " appears twice";
    cellOf[code] = k;
    ++road;
  }
  // The letters are distinct by now, so finding the first `road` codes all present also proves
  // that no later letter was used. "A#C" style gaps are reported here as a missing 'B'.
  for (int c = 0; c < road; ++c)
    if (cellOf[c] < 0) return "road letter " + shown(static_cast<char>('A' + c)) + " is missing";
  for (int c = 0; c + 1 < road; ++c) {
    if (!checkConnected(Geometry::square(n), cellOf[c], cellOf[c + 1]))
      return "road letters " + shown(static_cast<char>('A' + c)) + " and " + shown(static_cast<char>('A' + c + 1)) +
             " are not on neighbouring cells";
  }
  return "";
}

}  // namespace tw::road
