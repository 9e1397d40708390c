// Where the play screen's camera goes so that the whole board lies between the top bar and the bottom buttons.
#pragma once

namespace tw {

struct CameraFit {
  float orthographicSize = 5;  // half the visible height, world units
  float y = 0;                 // camera height above the board's centre, world units
};

// The camera for an n x n board on a width x height screen whose free band runs from pixel row freeTop to
// freeBottom. The shape rule (6 units across tall screens, 8 across others, centred) stands while it keeps the
// board inside the band and the screen; otherwise the board and a quarter cell around it fill the band's
// shorter side, centred in the band.
CameraFit fitBoardCamera(int width, int height, int n, float freeTop, float freeBottom);

}  // namespace tw
