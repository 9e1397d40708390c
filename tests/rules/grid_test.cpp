// The one board type: neighbours against a plain coordinate check, the neighbour table, centres and the cell
// under a point.
#include "rules/grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tw {
namespace {

// Compares areNeighbours and around with row and column distance for sides 1 to 15. Both loops
// start at -1 and end at n * n, so the ids just off either end of the board are tried too. Ids 2
// and 3 on side 3 follow each other but lie in rows 0 and 1, columns 2 and 0, a distance of 3, so
// they must not be neighbours.
TEST(Grid, NeighboursAreExactlyTheCellsOneUnitApart) {
  for (int n = 1; n <= 15; ++n) {
    const Grid g = Grid::square(n);
    for (int a = -1; a <= n * n; ++a) {
      std::vector<int> expected;
      for (int b = -1; b <= n * n; ++b) {
        // Without this guard cell -1 would pass for a neighbour of cell 0: on side 3 it divides to
        // row 0, column -1, one step away.
        const bool on = a >= 0 && b >= 0 && a < n * n && b < n * n;
        const bool apart = on && std::abs(a / n - b / n) + std::abs(a % n - b % n) == 1;
        EXPECT_EQ(g.areNeighbours(a, b), apart) << "n " << n << " a " << a << " b " << b;
        if (apart) expected.push_back(b);
      }
      const CellsAround around = g.around(a);
      std::vector<int> got(around.begin(), around.end());
      // around lists cells by direction while expected is ascending, so the order is levelled
      // here; the next test pins it.
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected) << "n " << n << " cell " << a;
    }
  }
}

TEST(Grid, NeighboursComeRightLeftDownUp) {
  const Grid g = Grid::square(3);
  const CellsAround around = g.around(4);
  EXPECT_EQ(std::vector<int>(around.begin(), around.end()), (std::vector<int>{5, 3, 7, 1}));
  // Each of these steps leaves the board. Cell 2 ends its row, and a bare 2 + 1 would wrap to cell
  // 3 in the row below.
  EXPECT_EQ(g.neighbour(2, Direction::Right), -1);
  EXPECT_EQ(g.neighbour(3, Direction::Left), -1);
  EXPECT_EQ(g.neighbour(7, Direction::Down), -1);
  EXPECT_EQ(g.neighbour(1, Direction::Up), -1);
  for (Direction d : kDirections) EXPECT_EQ(g.neighbour(4, d), 4 + g.offset(d));
}

TEST(Grid, ASideBelowOneHasNoCells) {
  for (int n : {0, -1, -3}) {
    const Grid g = Grid::square(n);
    EXPECT_EQ(g.cells, 0) << n;
    // Side -3 has a square of 9, so ids such as 4 and 8 would slip through a bound taken from n *
    // n alone.
    for (int cell : {-1, 0, 1, 4, 8}) {
      EXPECT_FALSE(g.contains(cell)) << n;
      EXPECT_FALSE(g.areNeighbours(cell, cell + 1)) << n;
      EXPECT_EQ(g.around(cell).count, 0) << n;
    }
    EXPECT_EQ(NeighbourTable(g).cells(), 0) << n;
  }
}

std::vector<int> listed(const CellsAround& around) { return {around.begin(), around.end()}; }

TEST(NeighbourTable, HoldsWhatAroundGivesForEveryCell) {
  for (int n : {1, 2, 5, 8, 15}) {
    const Grid g = Grid::square(n);
    const NeighbourTable table(g);
    // Stops the test on a wrong size, because the loop indexes the table up to g.cells.
    ASSERT_EQ(table.cells(), g.cells);
    for (int cell = 0; cell < g.cells; ++cell)
      EXPECT_EQ(listed(table[cell]), listed(g.around(cell))) << n << " " << cell;
  }
}

// A table is a value: working out the table of another grid afterwards leaves a kept one as it was.
TEST(NeighbourTable, AKeptTableOutlivesTablesOfOtherGrids) {
  const NeighbourTable four(Grid::square(4));
  const NeighbourTable copy = four;
  const NeighbourTable six(Grid::square(6));
  // Cell 3 is the top right corner on side 4, so only left and down remain; cell 5 on side 6 is
  // the same corner there.
  EXPECT_EQ(listed(four[3]), (std::vector<int>{2, 7}));
  EXPECT_EQ(listed(copy[5]), (std::vector<int>{6, 4, 9, 1}));
  EXPECT_EQ(listed(six[5]), (std::vector<int>{4, 11}));
}

TEST(Grid, TheCellUnderEachCentreAndEdgeIsThatCell) {
  for (int n : {4, 5, 6, 7, 8, 15}) {
    const Grid g = Grid::square(n);
    for (int cell = 0; cell < g.cells; ++cell) {
      const Vec3 c = g.cellCenter(cell);
      EXPECT_EQ(g.cellAt(c), cell) << n;
      // Cells are one unit wide, so 0.49 from the centre is still inside. The next line tries the
      // opposite corner with z at 5, which must not matter.
      EXPECT_EQ(g.cellAt({c.x - 0.49f, c.y + 0.49f, 0}), cell) << n;
      EXPECT_EQ(g.cellAt({c.x + 0.49f, c.y - 0.49f, 5}), cell) << n;
    }
    // The cast comes before the division: side 5 needs 2.5, and integer division would put the
    // edge at 2, inside the board.
    const float half = static_cast<float>(n) / 2;
    EXPECT_EQ(g.cellAt({-half - 0.01f, 0, 0}), -1);
    EXPECT_EQ(g.cellAt({half + 0.01f, 0, 0}), -1);
    EXPECT_EQ(g.cellAt({0, half + 0.01f, 0}), -1);
    EXPECT_EQ(g.cellAt({0, -half - 0.01f, 0}), -1);
  }
  // Cell 0 is top left: x grows to the right and y grows upwards, while row numbers grow
  // downwards.
  EXPECT_EQ(Grid::square(6).cellCenter(0).x, -2.5f);
  EXPECT_EQ(Grid::square(6).cellCenter(0).y, 2.5f);
}

}  // namespace
}  // namespace tw
