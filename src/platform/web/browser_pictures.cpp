// The bridge to pictures.js: decoding before the first frame and rasterising into SDL surfaces.
#include "platform/web/browser_pictures.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

EM_JS(void, twDecodePictures, (const char* folder, int minArea), {
  Module.twDecodePictures(UTF8ToString(folder), minArea);
});
EM_JS(int, twPicturesDecoded, (), { return Module.twPicturesDecoded() ? 1 : 0; });
EM_JS(unsigned char*, twRasterise, (const char* path, int w, int h), {
  return Module.twRasterise(UTF8ToString(path), w, h);
});

namespace tw {

void decodeLargePictures(const std::string& folder, int minArea) { twDecodePictures(folder.c_str(), minArea); }

bool largePicturesDecoded() { return twPicturesDecoded() != 0; }

SDL_Surface* rasteriseInBrowser(const std::string& path, int w, int h) {
  unsigned char* rgba = twRasterise(path.c_str(), w, h);
  if (!rgba) return nullptr;
  // Byte order R, G, B, A, as SDL_image's own SVG surfaces.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface) {
    auto* rows = static_cast<unsigned char*>(surface->pixels);
    for (int y = 0; y < h; ++y) std::memcpy(rows + y * surface->pitch, rgba + y * w * 4, static_cast<std::size_t>(w) * 4);
  }
  std::free(rgba);
  return surface;
}

}  // namespace tw
