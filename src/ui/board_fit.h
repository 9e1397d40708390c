// Where a tool screen's camera goes so that its square board lies inside the room its panels leave free.
#pragma once

#include "platform/engine.h"

namespace tw {

struct BoardView {
  float orthographicSize = 5;  // half the visible height, world units
  float x = 0, y = 0;          // camera position; the board's centre is world (0, 0)
};

// The camera for an n x n board (one world unit a cell) on a width x height screen, with the board's centre
// on the centre of `room` (screen pixels). The preferred size stands while the board it shows fits the room;
// otherwise the board and `margin` world units around it fill the room's shorter side.
BoardView fitBoardView(int width, int height, int n, float preferredSize, ScreenRect room, float margin = 0.5f);

// The board's square on screen under a view: pixels, origin top left.
ScreenRect boardRectUnder(int width, int height, int n, const BoardView& view);

// Screen pixels the advert banner may take along the bottom of the screen; screens keep their board and
// widgets above them.
float bannerPixels(const Engine& e);

}  // namespace tw
