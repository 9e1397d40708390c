// The play screen's camera fit.
#include "game/camera_fit.h"

#include <algorithm>

#include "rules/board.h"

namespace tw {

CameraFit fitBoardCamera(int width, int height, int n, float freeTop, float freeBottom) {
  CameraFit fit;
  fit.orthographicSize = orthographicSizeFor(width, height);
  if (width <= 0 || height <= 0 || n <= 0) return fit;
  freeTop = std::clamp(freeTop, 0.0f, static_cast<float>(height));
  freeBottom = std::clamp(freeBottom, freeTop, static_cast<float>(height));
  constexpr float kEdge = 0.5f;  // pixels of rounding allowed at the band's edges
  float ppu = height / (2 * fit.orthographicSize);
  float half = n * ppu / 2;
  bool clear = height / 2.0f - half >= freeTop - kEdge && height / 2.0f + half <= freeBottom + kEdge &&
               2 * half <= width + kEdge;
  if (clear) return fit;
  float band = freeBottom - freeTop;
  if (band < 1) return fit;
  constexpr float kMargin = 0.5f;  // world units around the board: a quarter cell each side
  ppu = std::min(band, static_cast<float>(width)) / (n + kMargin);
  fit.orthographicSize = height / (2 * ppu);
  // The board's centre, world (0, 0), lands on the band's middle row.
  fit.y = ((freeTop + freeBottom) / 2 - height / 2.0f) / ppu;
  return fit;
}

}  // namespace tw
