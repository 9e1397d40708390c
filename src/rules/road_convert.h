// Turning a raw road path into a tile layout: the port grid, the tile codes, the empty-cell picks and
// the blank tiles; and the checks a raw line must pass before a batch run converts it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/random.h"
#include "rules/road_tiles.h"

namespace tw::road {

// Per cell: [0] the port letter toward the previous road cell, [1] toward the next; '#' for none.
using PortGrid = std::vector<std::array<char, 2>>;

// Links each road code "A" ... "A" + cells - 2 to the road cell before it, reading the first g.cells
// characters of `raw`. A step that is not +-1 or +-step sets no port; without an "A" nothing is linked.
PortGrid derivePorts(std::string_view raw, const Grid& g);

// The tile with ports `previous` and `next` (letters or '#'): a start, an end or a two-port tile, or '#'.
char tileCodeFor(char previous, char next);

// The answer layout of a raw path: a road tile on every linked road cell, "#" on every other cell.
std::string convertRaw(std::string_view raw, const Grid& g);

// Cells that received a road tile code.
int roadLength(std::string_view layout);

// A neighbour of `position` holds a movable two-port tile ("HVWXYZ").
bool checkNextSlideItem(std::string_view layout, const Grid& g, int position);
// A neighbour of `position` is one of the primary empty-cell candidates.
bool checkNextSlideItem2(std::span<const int> primary, const Grid& g, int position);

// The "#" cells in increasing index: `primary` next to a two-port tile, `secondary` next to a primary one.
struct EmptyCellCandidates {
  std::vector<int> primary;
  std::vector<int> secondary;
};
EmptyCellCandidates emptyCellCandidates(std::string_view layout, const Grid& g);

// `count` picks: each drawn from the primary list while it has entries, then from the secondary list,
// every pick removed from both lists before the next; -1 once both are used up.
std::vector<int> pickEmptyCells(EmptyCellCandidates candidates, int count, Random& random);

// Every "#" cell that is not a pick becomes a blank tile "B"; the picks stay empty.
std::string placeBlanks(std::string_view layout, std::span<const int> picks);

// Empty cells of a batch level with `holes` cells off the road: 1 up to 2 holes, holes div 3 up to 14, then 4.
int emptyCellsForHoles(int holes);

// The interactive converter's board: rows 5 wide, 25 cells, four empty cells picked.
inline constexpr Grid kConverterGrid = Grid::square(5);
inline constexpr int kConverterEmptyCells = 4;

// A raw path made ready to shuffle: its answer layout, its road length, and the unshuffled layout with
// `emptyCells` empty cells picked (0: as many as emptyCellsForHoles gives) and blanks on the other holes.
struct PreparedLevel {
  std::string answer;
  std::string original;
  int roadLength = 0;
};
PreparedLevel prepareLevel(std::string_view raw, const Grid& g, int emptyCells, Random& random);

// Why a raw line cannot be converted on an n x n board, or "" when it can: the length, a character outside
// "#" and the road codes, or a road that is not one unbroken chain of codes "A", "B", ... on neighbouring cells.
std::string rawLineProblem(std::string_view line, int n);

}  // namespace tw::road
