// The raw road-path generator: every road from a start cell on an n x n board, in depth-first order.
#pragma once

#include <string>

namespace tw::road {

inline constexpr int kMaxRawRoads = 10000;

// The roads from `start` of (n - 2)^2 + 3 to n * n - 7 cells, one path level string a line, in the order
// the depth-first search forms them (each road before its own extensions; neighbours tried right, left,
// down, up), the first `maxRoads` of them. n is 2 to 8.
std::string rawPathsFrom(int n, int start, int maxRoads = kMaxRawRoads);

// "RawLevels_6x6_S0.txt" for start cell 0 on a 6x6 board.
std::string rawPathFileName(int n, int start);
// The line logged before a start cell's search: "Start Point:0,data=A###...".
std::string startPointLogLine(int n, int start);

}  // namespace tw::road
