// Raw path conversion: ports by road order, tile codes, empty-cell picks and blanks.
#include "rules/road_convert.h"

#include <algorithm>

#include "rules/road_random_range.h"

namespace tw::road {

namespace {

// Sets the ports of one step of the road, from road cell a to road cell j.
void link(PortGrid& grid, int step, int a, int j) {
  // One call fills only the outgoing half of a and the incoming half of j, so a middle cell gets
  // its two ports from two calls, while the first and last road cells keep '#' on their open side.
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
  // Bytes above 127 may be negative as char; the cast to unsigned char makes the message show 128
  // to 255 instead.
  if (ch > ' ' && ch < 127) return std::string("'") + ch + "'";
  return "code " + std::to_string(static_cast<unsigned char>(ch));
}

}  // namespace

// A counting sort by road letter, then one link per consecutive pair. On a 2x2 board "AB#C" gives
// the order 0, 1, 3: cell 0 gets R toward the next, cell 1 gets L and D, cell 3 gets U toward the
// previous.
PortGrid derivePorts(std::string_view raw, const Grid& g) {
  PortGrid grid(static_cast<std::size_t>(std::max(g.cells, 0)), {'#', '#'});
  const int cells = std::min(g.cells, static_cast<int>(raw.size()));
  const int codes = g.cells - 1;  // "A" up to "A" + cells - 2
  // The codes test has to come first: it keeps a zero or negative cell count away from substr and
  // from the size of `start`.
  if (codes <= 0 || raw.substr(0, cells).find('A') == std::string_view::npos) return grid;
  // Road cells in code order, cells holding one code in increasing index: the order of the linking walk.
  std::vector<int> start(codes + 1, 0), order;
  for (int j = 0; j < cells; ++j) {
    const int code = raw[j] - 'A';
    // Counted one slot up, so that the running sum below turns start[c] into the first place of
    // code c in `order`, and start[codes] into the number of road cells.
    if (code >= 0 && code < codes) ++start[code + 1];
  }
  for (int c = 0; c < codes; ++c) start[c + 1] += start[c];
  order.resize(start[codes]);
  for (int j = 0; j < cells; ++j) {
    const int code = raw[j] - 'A';
    // Taking the next free place of its code keeps cells with equal letters in index order.
    if (code >= 0 && code < codes) order[start[code]++] = j;
  }
  // Only the cells present are linked: when a letter is missing, the cells on either side of the
  // gap are tried as a pair.
  for (std::size_t i = 1; i < order.size(); ++i) link(grid, g.step, order[i - 1], order[i]);
  return grid;
}

// A start is the lower-case letter of its next port ('R' gives 'r') and an end the upper-case
// letter of its previous one. The two ports are combined as bits, so L then R and R then L both
// give 'H'; the same port twice matches no case and gives '#'.
char tileCodeFor(char previous, char next) {
  const unsigned p = portOfLetter(previous), n = portOfLetter(next);
  if (!p) return n ? static_cast<char>(next - 'A' + 'a') : '#';
  if (!n) return previous;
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

std::string convertRaw(std::string_view raw, const Grid& g) {
  const PortGrid grid = derivePorts(raw, g);
  std::string layout(grid.size(), '#');
  for (std::size_t k = 0; k < grid.size(); ++k) layout[k] = tileCodeFor(grid[k][0], grid[k][1]);
  return layout;
}

// Blanks would count as road too, so this has to run on the answer layout, before any 'B' is
// placed.
int roadLength(std::string_view layout) {
  return static_cast<int>(std::count_if(layout.begin(), layout.end(), [](char c) { return c != '#'; }));
}

bool checkNextSlideItem(std::string_view layout, const Grid& g, int position) {
  for (Direction d : kDirections) {
    const int m = position + g.offset(d);
    if (checkConnected(g, position, m) && m < static_cast<int>(layout.size()) && isMovableTwoPort(layout[m]))
      return true;
  }
  return false;
}

bool checkNextSlideItem2(std::span<const int> primary, const Grid& g, int position) {
  for (Direction d : kDirections) {
    const int m = position + g.offset(d);
    if (checkConnected(g, position, m) && std::find(primary.begin(), primary.end(), m) != primary.end()) return true;
  }
  return false;
}

EmptyCellCandidates emptyCellCandidates(std::string_view layout, const Grid& g) {
  EmptyCellCandidates out;
  // Candidates are tracked as bits of one 64-bit word, so cells from index 64 on are not
  // considered.
  const int cells = std::min({g.cells, static_cast<int>(layout.size()), 64});
  std::uint64_t primary = 0;
  for (int k = 0; k < cells; ++k) {
    if (layout[k] != '#') continue;
    for (int m : g.around(k)) {
      if (m < cells && isMovableTwoPort(layout[m])) {
        out.primary.push_back(k);
        primary |= std::uint64_t{1} << k;
        // One matching neighbour is enough; going on would list the cell once per neighbour and
        // make it likelier to be drawn.
        break;
      }
    }
  }
  // A separate pass, because a cell's primary neighbour may have a higher index. A primary cell
  // beside another primary cell lands in both lists.
  for (int k = 0; k < cells; ++k) {
    if (layout[k] != '#') continue;
    for (int m : g.around(k)) {
      if (m < cells && (primary >> m & 1)) {
        out.secondary.push_back(k);
        break;
      }
    }
  }
  return out;
}

std::vector<int> pickEmptyCells(EmptyCellCandidates candidates, int count, Random& random) {
  std::vector<int> picks(static_cast<std::size_t>(std::max(count, 0)), -1);
  auto& [primary, secondary] = candidates;
  for (std::size_t k = 0; k < picks.size(); ++k) {
    if (k > 0) {
      // A previous pick of -1 matches no entry, so erasing it changes nothing.
      std::erase(primary, picks[k - 1]);
      std::erase(secondary, picks[k - 1]);
    }
    if (!primary.empty()) {
      // One random value is drawn per successful pick and none once both lists are empty;
      // placeEmptyCells draws in the same way, so the two must be changed together.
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
  // Picks of -1, picks past the end and picks on road cells are ignored; the test reads the
  // untouched `layout`, since `out` has no '#' left from it.
  for (int k : picks)
    if (k >= 0 && k < static_cast<int>(out.size()) && layout[k] == '#') out[k] = '#';
  return out;
}

int emptyCellsForHoles(int holes) {
  if (holes <= 2) return 1;
  // Gives 1 at 3 holes, 2 at 8 and 4 at 14, so the fixed 4 beyond that continues without a jump.
  if (holes <= 14) return holes / 3;
  return 4;
}

namespace {

// The answer layout of a raw path on a board of at most 64 cells, without allocating: the same walk as
// derivePorts, cells holding one code taken in increasing index.
void convertSmall(std::string_view raw, const Grid& g, char* layout) {
  // The fixed arrays hold only for 1 to 64 cells, which prepareLevel checks before calling.
  char previous[64], next[64];
  std::fill(previous, previous + g.cells, '#');
  std::fill(next, next + g.cells, '#');
  const int cells = std::min(g.cells, static_cast<int>(raw.size()));
  const int codes = g.cells - 1;
  if (codes > 0 && raw.substr(0, cells).find('A') != std::string_view::npos) {
    int start[65] = {}, order[64];
    for (int j = 0; j < cells; ++j) {
      const int code = raw[j] - 'A';
      if (code >= 0 && code < codes) ++start[code + 1];
    }
    for (int c = 0; c < codes; ++c) start[c + 1] += start[c];
    const int linked = start[codes];
    for (int j = 0; j < cells; ++j) {
      const int code = raw[j] - 'A';
      if (code >= 0 && code < codes) order[start[code]++] = j;
    }
    for (int i = 1; i < linked; ++i) {
      const int a = order[i - 1], j = order[i], d = j - a;
      if (d == g.step) next[a] = 'D', previous[j] = 'U';
      else if (d == -g.step) next[a] = 'U', previous[j] = 'D';
      else if (d == 1) next[a] = 'R', previous[j] = 'L';
      else if (d == -1) next[a] = 'L', previous[j] = 'R';
    }
  }
  // Writes exactly g.cells characters and no terminator, so the caller's buffer must already have
  // that size.
  for (int k = 0; k < g.cells; ++k) layout[k] = tileCodeFor(previous[k], next[k]);
}

// The cell of the k-th set bit of `mask`, counting from the lowest.
int nthCell(std::uint64_t mask, int k) {
  // Each round clears the lowest set bit: for cells 1, 2 and 4 with k = 2, bits 1 and 2 go and 4
  // is returned. k must be below the number of set bits, as the count of trailing zeros is
  // undefined for 0.
  for (; k > 0; --k) mask &= mask - 1;
  return __builtin_ctzll(mask);
}

// pickEmptyCells over bit masks of the two candidate lists (both in increasing index, as the lists are).
void placeEmptyCells(std::string& layout, const Grid& g, int count, Random& random) {
  std::uint64_t holes = 0, primary = 0, secondary = 0;
  for (int k = 0; k < g.cells; ++k) {
    if (layout[k] != '#') continue;
    holes |= std::uint64_t{1} << k;
    for (int m : g.around(k)) {
      if (isMovableTwoPort(layout[m])) {
        primary |= std::uint64_t{1} << k;
        break;
      }
    }
  }
  for (std::uint64_t rest = holes; rest; rest &= rest - 1) {
    const int k = __builtin_ctzll(rest);
    for (int m : g.around(k)) {
      if (primary >> m & 1) {
        secondary |= std::uint64_t{1} << k;
        break;
      }
    }
  }
  std::uint64_t picked = 0;
  for (int k = 0; k < count; ++k) {
    // Chosen afresh for each pick, so the draw moves to the secondary cells as soon as the primary
    // ones run out.
    std::uint64_t& from = primary ? primary : secondary;
    if (!from) continue;
    const int cell = nthCell(from, randomRange(random, 0, __builtin_popcountll(from)));
    picked |= std::uint64_t{1} << cell;
    // A cell can be in both masks, so it is cleared from both, or it could be picked twice.
    primary &= ~(std::uint64_t{1} << cell);
    secondary &= ~(std::uint64_t{1} << cell);
  }
  for (int k = 0; k < g.cells; ++k)
    if (layout[k] == '#' && !(picked >> k & 1)) layout[k] = 'B';
}

}  // namespace

PreparedLevel prepareLevel(std::string_view raw, const Grid& g, int emptyCells, Random& random) {
  PreparedLevel level;
  // Boards that do not fit a 64-bit mask take the list-based functions; the others take the
  // versions that work on stack arrays and masks.
  if (g.cells > 64 || g.cells < 1) {
    level.answer = convertRaw(raw, g);
    level.roadLength = roadLength(level.answer);
    const int count = emptyCells > 0 ? emptyCells : emptyCellsForHoles(g.cells - level.roadLength);
    level.original = placeBlanks(level.answer, pickEmptyCells(emptyCellCandidates(level.answer, g), count, random));
    return level;
  }
  level.answer.resize(g.cells);
  convertSmall(raw, g, level.answer.data());
  level.roadLength = roadLength(level.answer);
  // With 25 cells and a road of 16, 9 holes are left and an `emptyCells` of 0 becomes 3.
  const int count = emptyCells > 0 ? emptyCells : emptyCellsForHoles(g.cells - level.roadLength);
  level.original = level.answer;
  placeEmptyCells(level.original, g, count, random);
  return level;
}

std::string rawLineProblem(std::string_view line, int n) {
  const int cells = n * n;
  if (static_cast<int>(line.size()) != cells)
    return std::to_string(line.size()) + " characters, not " + std::to_string(cells);
  // Must precede the loop below, because `cellOf` has room for the 64 codes of an 8x8 board and no
  // more.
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
  // The letters are distinct by now, so `road` of them form an unbroken run exactly when the first
  // `road` codes are all present. "AC##" has two letters, and code 1 is unset, so 'B' is reported
  // missing.
  for (int c = 0; c < road; ++c)
    if (cellOf[c] < 0) return "road letter " + shown(static_cast<char>('A' + c)) + " is missing";
  // Relies on the loop above for every cellOf entry it reads being set. "A##B" on a 2x2 board
  // fails here, with cells 0 and 3; a line with no letters or just 'A' has no pair to test and
  // passes.
  for (int c = 0; c + 1 < road; ++c) {
    if (!Grid::square(n).areNeighbours(cellOf[c], cellOf[c + 1]))
      return "road letters " + shown(static_cast<char>('A' + c)) + " and " + shown(static_cast<char>('A' + c + 1)) +
             " are not on neighbouring cells";
  }
  return "";
}

}  // namespace tw::road
