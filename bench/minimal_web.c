/* A bare SDL2 page, the baseline of bench/web_first_frame.sh: a window on the canvas at the device pixel ratio,
   cleared and presented once an animation frame; the page hears of the first frame as the game's does. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int shown;

static void frame(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 111, 208, 255, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (!shown) {
    shown = 1;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) return 1;
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}
