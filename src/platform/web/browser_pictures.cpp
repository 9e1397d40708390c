// The bridge to pictures.js: large SVG pictures rasterised by the browser into SDL surfaces.
#include "platform/web/browser_pictures.h"

#include <emscripten.h>

#include <cstddef>

EM_JS(int, twPicturesDecoded, (), { return !Module.twPicturesDecoded || Module.twPicturesDecoded() ? 1 : 0; });
EM_JS(int, twRasterise, (const char* path, int w, int h, unsigned char* pixels),
      { return Module.twRasterise(UTF8ToString(path), w, h, pixels) ? 1 : 0; });

namespace tw {

bool largePicturesDecoded() { return twPicturesDecoded() != 0; }

SDL_Surface* rasteriseInBrowser(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  // The browser writes straight into the surface's pixels, rows packed, byte order R, G, B, A as SDL_image's
  // own SVG surfaces. They are allocated here rather than by SDL, which would first clear megabytes the
  // browser overwrites; without SDL_PREALLOC the surface frees them (with SDL_free) as its own.
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  auto* pixels = static_cast<unsigned char*>(SDL_malloc(bytes));
  if (!pixels) return nullptr;
  if (!twRasterise(path.c_str(), w, h, pixels)) {
    SDL_free(pixels);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    SDL_free(pixels);
    return nullptr;
  }
  surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
  return surface;
}

}  // namespace tw
