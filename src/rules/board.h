// Rules of the one-stroke board that need no engine: level text, pack resources, cell layout, adjacency.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/basics.h"
#include "rules/grid.h"
#include "rules/types.h"

namespace tw {

// Text resource of pack 1 to 6; empty for any other number.
std::string packResourceName(int pack);

// N: the integer part of the square root of the line's length.
int boardDimension(std::string_view level);

// Start colour 1 to 7 from a uniform value in [0, 1].
int startColorFrom(float v);
// Ordinary-cell picture 1 to 20 from a uniform value in [0, 1].
int cellPictureFrom(float v);
// Firework look 1 to 10 from a uniform value in [0, 1].
int fireworkFrom(float v);
// Line colour of a start colour (alpha 0.6).
Color lineColor(int startColor);

// Screen shape decides the camera: 6 world units across on tall screens, 8 on others.
float orthographicSizeFor(int width, int height);

// Cell indices of the solution path, from "A" upwards, as stored in the level string; stops at the
// first missing code.
std::vector<int> solutionCells(std::string_view level);

}  // namespace tw
