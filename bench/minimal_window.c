/* The yardstick for the game's window costs: the least an SDL2 program can do with the same window. It opens a
 * window the way the game does (same flags; the renderer SDL chooses, or the one SDL_RENDER_DRIVER names), clears
 * it and presents, and then either presents again at a fixed rate it keeps itself, or waits for events and
 * presents only when one comes (an idle window: what a still screen can cost at least).
 *   minimal_window WxH [FRAMES [FPS|idle]]   FRAMES 0 (default) runs until the window is closed; FPS default 60
 * bench/window_cost.sh builds it with the system compiler: cc minimal_window.c $(sdl2-config --cflags --libs) */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  int w = 0, h = 0;
  if (argc < 2 || sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
    fprintf(stderr, "usage: minimal_window WxH [FRAMES [FPS|idle]]\n");
    return 2;
  }
  long frames = argc > 2 ? atol(argv[2]) : 0;
  int idle = argc > 3 && strcmp(argv[3], "idle") == 0;
  double fps = argc > 3 && !idle ? atof(argv[3]) : 60.0;
  if (fps <= 0) fps = 60.0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = (Uint64)(freq / fps);
  Uint64 next = SDL_GetPerformanceCounter();
  int running = 1;
  for (long n = 0; running && (frames <= 0 || n < frames); ++n) {
    SDL_Event e;
    /* Idle: after the first frame, sleep until something happens. */
    if (idle && n > 0 && SDL_WaitEvent(&e) && e.type == SDL_QUIT) running = 0;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) running = 0;
    SDL_SetRenderDrawColor(renderer, 135, 206, 235, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (idle) continue;
    /* Sleep to the next frame's start; after a long stall the schedule restarts from now. */
    next += period;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay((Uint32)((next - now) * 1000 / freq));
    else if (now - next > period) next = now;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
