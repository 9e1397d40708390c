// Board masks, and reading and writing the path level string.
#include "rules/level.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "rules/basics.h"
#include "rules/grid.h"

namespace tw::content {

using tw::describeCell;
using tw::describeChar;

namespace {

// Builds the per-side cell masks, converts levels to and from their one-line text, and compares
// levels up to symmetry. makeMasks fills one table entry per side, and BoardMasks::of shares those
// entries for the rest of the run. parseLevel works in stages (shape, characters, start,
// duplicates, adjacency), and the later ones index by letter without further tests because the
// earlier ones have passed. transformCell alone defines the eight symmetries, so transformLevel
// and canonicalKey agree on what each number means.
BoardMasks makeMasks(int n) {
  const Grid grid = Grid::square(n);
  BoardMasks g;
  g.n = n;
  // Side 8 needs its own case: shifting a 64-bit value by 64 is undefined. Side 3 gives bit(9) - 1
  // = 511, the nine lowest bits.
  g.all = grid.cells == 64 ? ~CellMask{0} : bit(grid.cells) - 1;
  for (int cell = 0; cell < grid.cells; ++cell) {
    // The column masks let `touching` drop bits that wrap round a row: on side 3, cell 2 shifted
    // up by one lands on cell 3, which starts the next row and is not a neighbour.
    if (grid.neighbour(cell, Direction::Left) >= 0) g.notFirstCol |= bit(cell);
    if (grid.neighbour(cell, Direction::Right) >= 0) g.notLastCol |= bit(cell);
    if ((grid.row(cell) + grid.column(cell)) % 2 == 0) g.lightCells |= bit(cell);
    for (int next : grid.around(cell)) g.neighbours[cell] |= bit(next);
  }
  return g;
}

}  // namespace

const BoardMasks& BoardMasks::of(int n) {
  // Built on the first call; the language makes that initialisation happen once even when several
  // threads arrive together. Entry 0 keeps the default empty masks.
  static const std::array<BoardMasks, kMaxSide + 1> masks = [] {
    std::array<BoardMasks, kMaxSide + 1> all{};
    for (int side = 1; side <= kMaxSide; ++side) all[side] = makeMasks(side);
    return all;
  }();
  // `at` throws std::out_of_range for a side outside the table.
  return masks.at(n);
}

// Reads only `n` and `path`, so every path cell must lie on the board. On side 2 the path 0, 1, 3
// gives "AB#C".
std::string formatLevel(const Level& level) {
  std::string text(level.n * level.n, '#');
  for (std::size_t k = 0; k < level.path.size(); ++k) text[level.path[k]] = static_cast<char>('A' + k);
  return text;
}

ParsedLevel parseLevel(std::string_view line) {
  // A text saved by an editor that marks UTF-8 starts with a byte-order mark; it is no part of the level.
  if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  if (line.empty()) return {std::nullopt, "empty line"};
  // Tested before the length, which the extra character would change: nine cells would otherwise
  // be reported as a length of 10.
  if (line.back() == '\r') return {std::nullopt, "line ends with a carriage return"};
  const int length = static_cast<int>(line.size());
  // The root is cut to an integer and squared again to test it: length 10 gives 3, and 9 is not
  // 10.
  const int n = static_cast<int>(std::sqrt(static_cast<double>(length)));
  if (n * n != length) return {std::nullopt, "length " + std::to_string(length) + " is not a square"};
  if (n > kMaxSide) {
    return {std::nullopt,
            "board is " + std::to_string(n) + " columns wide, at most " + std::to_string(kMaxSide) + " are supported"};
  }

  int cellCount = 0;
  for (char c : line) cellCount += c != '#';
  // Five cells allow 'A' to 'E'. A board of holes only passes the loop below and is turned down
  // for having no start.
  const int lastCode = 'A' + cellCount - 1;
  for (int i = 0; i < length; ++i) {
    const int code = static_cast<unsigned char>(line[i]);
    if (line[i] != '#' && (code < 'A' || code > lastCode)) {
      return {std::nullopt, "stray character " + describeChar(line[i]) + " at " + describeCell(n, i) + " (a board of " +
                                std::to_string(cellCount) + " cells uses 'A' to " +
                                describeChar(static_cast<char>(lastCode)) + ")"};
    }
  }

  std::vector<int> starts;
  for (int i = 0; i < length; ++i) {
    if (line[i] == 'A') starts.push_back(i);
  }
  if (starts.empty()) return {std::nullopt, "no start 'A'"};
  if (starts.size() > 1) {
    return {std::nullopt, std::to_string(starts.size()) + " starts 'A' (at " + describeCell(n, starts[0]) + " and " +
                              describeCell(n, starts[1]) + ")"};
  }

  Level level;
  level.n = n;
  // -1 marks a letter not met yet. There are as many letters as slots and all are in range, so
  // once no letter repeats, no slot is left at -1 for the adjacency check.
  level.path.assign(cellCount, -1);
  for (int i = 0; i < length; ++i) {
    if (line[i] == '#') continue;
    level.cells |= bit(i);
    // Codes run past 0x7F on large boards: index by the unsigned code.
    int& slot = level.path[static_cast<unsigned char>(line[i]) - 'A'];
    if (slot >= 0) {
      return {std::nullopt, describeChar(line[i]) + " appears twice (at " + describeCell(n, slot) + " and " +
                                describeCell(n, i) + ")"};
    }
    slot = i;
  }
  for (int k = 1; k < cellCount; ++k) {
    if (!Grid::square(n).areNeighbours(level.path[k - 1], level.path[k])) {
      return {std::nullopt, "broken path: " + describeChar(static_cast<char>('A' + k)) + " at " +
                                describeCell(n, level.path[k]) + " does not touch " +
                                describeChar(static_cast<char>('A' + k - 1)) + " at " +
                                describeCell(n, level.path[k - 1])};
    }
  }
  return {std::move(level), {}};
}

// Bit 4 mirrors the columns first, then the low two bits count clockwise quarter turns, each
// taking (r, c) to (c, last - r). On side 3, symmetry 1 moves cell 1 from (0, 1) to (1, 2), cell
// 5.
int transformCell(int n, int cell, int symmetry) {
  const int last = n - 1;
  int r = cell / n, c = cell % n;
  if (symmetry & 4) c = last - c;
  for (int turn = 0; turn < (symmetry & 3); ++turn) {
    const int rotatedRow = c;
    c = last - r;
    r = rotatedRow;
  }
  return r * n + c;
}

Level transformLevel(const Level& level, int symmetry) {
  const int n = level.n;
  auto map = [&](int cell) { return transformCell(n, cell, symmetry); };
  Level out;
  out.n = n;
  // Each round takes the lowest set bit, and m &= m - 1 clears it.
  for (CellMask m = level.cells; m; m &= m - 1) out.cells |= bit(map(lowestCell(m)));
  for (int cell : level.path) out.path.push_back(map(cell));
  return out;
}

std::string canonicalKey(const Level& level) {
  // Each turned copy's key is written straight from the level's path into a buffer, as formatLevel would write
  // the turned level and the crop would cut it: no turned Level or string is made for each of the eight (a
  // start makes keys for every shipped level).
  const int n = level.n;
  std::array<char, kMaxSide * kMaxSide> text{};
  // Two buffers are enough: one holds the least key so far, the other takes the next candidate,
  // and a win only switches `best`. The 16 extra bytes leave room for the width and the colon.
  std::array<std::array<char, 16 + kMaxSide * kMaxSide>, 2> keys{};
  std::array<std::size_t, 2> lengths{};
  int best = -1;
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    // Refilled for each symmetry, or letters from the previous turn would remain in cells this one
    // leaves as holes.
    std::fill_n(text.begin(), n * n, '#');
    for (std::size_t k = 0; k < level.path.size(); ++k)
      text[static_cast<std::size_t>(transformCell(n, level.path[k], symmetry))] = static_cast<char>('A' + k);
    // Cropped to the rows and columns that hold cells, so that shifted copies compare equal too: the width, a
    // colon, then the rows.
    int top = n, bottom = -1, left = n, right = -1;
    for (CellMask m = level.cells; m; m &= m - 1) {
      const int cell = transformCell(n, lowestCell(m), symmetry), r = cell / n, c = cell % n;
      top = std::min(top, r), bottom = std::max(bottom, r);
      left = std::min(left, c), right = std::max(right, c);
    }
    const int slot = best == 0 ? 1 : 0;
    char* key = keys[static_cast<std::size_t>(slot)].data();
    // The width is part of the comparison: a straight line of four cells gives "4:ABCD", "4:DCBA",
    // "1:ABCD" and "1:DCBA" over the symmetries, and "1:ABCD" is the least.
    char* end = std::to_chars(key, key + 16, right - left + 1).ptr;
    *end++ = ':';
    for (int r = top; r <= bottom; ++r) end = std::copy_n(text.data() + r * n + left, right - left + 1, end);
    lengths[static_cast<std::size_t>(slot)] = static_cast<std::size_t>(end - key);
    const std::string_view made(key, lengths[static_cast<std::size_t>(slot)]);
    if (best < 0 ||
        made < std::string_view(keys[static_cast<std::size_t>(best)].data(), lengths[static_cast<std::size_t>(best)]))
      best = slot;
  }
  return std::string(keys[static_cast<std::size_t>(best)].data(), lengths[static_cast<std::size_t>(best)]);
}

bool isHamiltonianPath(int n, CellMask cells, const std::vector<int>& path) {
  CellMask seen = 0;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const int cell = path[k];
    // The range test comes first because `bit` must not shift by a negative or too large cell
    // index.
    if (cell < 0 || cell >= n * n || !(cells & bit(cell)) || (seen & bit(cell))) return false;
    if (k > 0 && !Grid::square(n).areNeighbours(path[k - 1], cell)) return false;
    seen |= bit(cell);
  }
  // Catches a path that stops early; an empty path passes only for an empty mask.
  return seen == cells;
}

}  // namespace tw::content
