// Entry point of trottaway-sdl: the same program with the SDL window and drawing, started by trottaway for runs
// that show or draw the game.
#include "app/app.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  const tw::Display display{[](tw::Engine& engine) { return tw::makeSdlBackend(engine); },
                            tw::makeOffscreenScreenshots(), tw::sdlPreferredLocale};
  return tw::runApp(argc, argv, &display);
}
