// Board geometry as 64-bit cell masks, the level type and the path level string (parse and format).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::content {

// Boards are held in one 64-bit mask, bit i for cell index i (row-major), so sides are at most 8.
constexpr int kMaxSide = 8;
using CellMask = std::uint64_t;

constexpr CellMask bit(int cell) { return CellMask{1} << cell; }
inline int popcount(CellMask m) { return __builtin_popcountll(m); }
inline int lowestCell(CellMask m) { return __builtin_ctzll(m); }

// The grid of an n x n board as cell masks: the whole board, the column masks for shifting and each cell's
// neighbours, all worked out from tw::Grid.
struct BoardMasks {
  int n = 0;
  CellMask all = 0;
  CellMask notFirstCol = 0;
  CellMask notLastCol = 0;
  CellMask lightCells = 0;  // cells with (row + column) even: the grid is bipartite in these two colours
  std::array<CellMask, 64> neighbours{};

  // The shared masks for side n (1..kMaxSide); they never change.
  static const BoardMasks& of(int n);

  // Cells of `region` that touch `from` orthogonally.
  CellMask touching(CellMask from, CellMask region) const {
    return (((from << 1) & notFirstCol) | ((from >> 1) & notLastCol) | (from << n) | (from >> n)) & region;
  }
};

// One level: an n x n board, its non-hole cells and its solution path (path[0] is the start "A").
struct Level {
  int n = 0;
  CellMask cells = 0;
  std::vector<int> path;

  bool operator==(const Level&) const = default;
};

// The path level string: row by row, "#" for a hole, "A" + k for the k-th cell of the path.
std::string formatLevel(const Level& level);

// A parsed line, or the first reason it is not a valid level (no line number; callers add it). A leading
// UTF-8 byte-order mark is skipped.
struct ParsedLevel {
  std::optional<Level> level;
  std::string error;
};
ParsedLevel parseLevel(std::string_view line);

// Where a cell of an n x n board goes under one of the eight symmetries of the square (0 is the identity;
// 1..3 rotate, 4..7 reflect).
int transformCell(int n, int cell, int symmetry);

// The level under one of the eight symmetries of the square.
Level transformLevel(const Level& level, int symmetry);

// The same text for a level, its rotations and reflections, and its copies shifted over holes: the least
// of the eight transformed levels, each cropped to the rows and columns that hold cells.
std::string canonicalKey(const Level& level);

// True when the path visits every cell of `cells` once in orthogonal steps.
bool isHamiltonianPath(int n, CellMask cells, const std::vector<int>& path);

}  // namespace tw::content
