// Fitting a tool's board into the room its panels leave.
#include "ui/board_fit.h"

#include <algorithm>

#include "platform/ads_client_sim.h"

namespace tw {

// Tries the preferred size first and zooms out only if the board overflows the room. At height
// 1000 and size 5 a cell is 100 pixels, so 5 cells need 500; in a 400 x 600 room with margin 0.5 a
// cell shrinks to 400 / 5.5 pixels and the size becomes 6.875.
BoardView fitBoardView(int width, int height, int n, float preferredSize, ScreenRect room, float margin) {
  BoardView view;
  view.orthographicSize = preferredSize;
  if (width <= 0 || height <= 0 || n <= 0 || preferredSize <= 0) return view;
  constexpr float kEdge = 0.5f;  // pixels of rounding allowed at the room's edges
  float ppu = static_cast<float>(height) / (2 * preferredSize);
  const float side = static_cast<float>(n) * ppu;
  const float shorter = std::min(room.w, room.h);
  if ((side > room.w + kEdge || side > room.h + kEdge) && shorter >= 1) {
    ppu = shorter / (static_cast<float>(n) + margin);
    view.orthographicSize = static_cast<float>(height) / (2 * ppu);
  }
  const Vec2 centre = room.center();
  // The camera moves opposite to the way the board should shift. The y difference is reversed
  // because pixels count downward and world units upward.
  view.x = (static_cast<float>(width) / 2 - centre.x) / ppu;
  view.y = (centre.y - static_cast<float>(height) / 2) / ppu;
  return view;
}

// Undoes the placement of fitBoardView, turning the camera offset back into pixels; a view without
// a positive size gives an empty rectangle.
ScreenRect boardRectUnder(int width, int height, int n, const BoardView& view) {
  if (height <= 0 || view.orthographicSize <= 0) return {};
  const float ppu = static_cast<float>(height) / (2 * view.orthographicSize);
  const float side = static_cast<float>(n) * ppu;
  const float cx = static_cast<float>(width) / 2 - view.x * ppu;
  const float cy = static_cast<float>(height) / 2 + view.y * ppu;
  return {cx - side / 2, cy - side / 2, side, side};
}

float bannerPixels(const Engine& e) { return vantor::kBannerHeight * e.canvasScale(); }

}  // namespace tw
