// Rules of the one-stroke board.
#include "rules/board.h"

#include <cmath>

namespace tw {

// Turns level strings, pack numbers, uniform random values and the screen's shape into what the
// board needs: resource names, cells, looks and camera size. The functions share no state; the
// pickers walk ascending bounds and return the first bucket whose upper bound lies above the
// value.
std::string packResourceName(int pack) {
  const PackInfo* info = packInfo(pack);
  return info ? std::string(info->resource) : std::string();
}

// The root is cut, not checked: 16 characters give 4, and so do 17.
int boardDimension(std::string_view level) { return static_cast<int>(std::sqrt(static_cast<double>(level.size()))); }

int startColorFrom(float v) {
  static const float bounds[] = {0.14f, 0.28f, 0.42f, 0.56f, 0.70f, 0.85f};
  for (int k = 0; k < 6; ++k)
    if (v < bounds[k]) return k + 1;
  // Reached from 0.85 up, 1.0 included, so the closed end of the range needs no bound of its own.
  return 7;
}

// Bounds are written out as float literals so that a value of exactly 0.85 or 0.9 lands above them.
int cellPictureFrom(float v) {
  static const float bounds[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f, 0.4f, 0.45f, 0.5f,
                                 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.95f};
  for (int k = 0; k < 19; ++k)
    if (v < bounds[k]) return k + 1;
  return 20;
}

int fireworkFrom(float v) {
  static const float bounds[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  for (int k = 0; k < 9; ++k)
    if (v < bounds[k]) return k + 1;
  return 10;
}

Color lineColor(int startColor) {
  static const Color colors[] = {{1.0f, 0.584f, 0.0f, 0.6f},     {1.0f, 0.8f, 0.0f, 0.6f},
                                 {0.298f, 0.851f, 0.392f, 0.6f}, {0.353f, 0.784f, 0.98f, 0.6f},
                                 {0.0f, 0.478f, 1.0f, 0.6f},     {0.345f, 0.337f, 0.839f, 0.6f},
                                 {1.0f, 0.176f, 0.333f, 0.6f}};
  // Guards the table index; white at the same alpha stands in.
  if (startColor < 1 || startColor > 7) return {1, 1, 1, 0.6f};
  return colors[startColor - 1];
}

float orthographicSizeFor(int w, int h) {
  if (w <= 0) return 5;
  // The size is half the view's height: 1000 x 2000 gives 12000 / 2000 = 6, so 12 units high and 6
  // across.
  if (static_cast<double>(h) / w >= 1.55) return static_cast<float>(6 * h) / static_cast<float>(2 * w);
  return static_cast<float>(8 * h) / static_cast<float>(2 * w);
}

std::vector<int> solutionCells(std::string_view level) {
  std::vector<int> out;
  for (int k = 0;; ++k) {
    // The first match counts if a code repeats: "CAB" gives 1, 2, 0. Codes run on past "Z" by
    // character value.
    auto pos = level.find(static_cast<char>(65 + k));
    if (pos == std::string_view::npos || 65 + k > 255) break;
    out.push_back(static_cast<int>(pos));
  }
  return out;
}

}  // namespace tw
