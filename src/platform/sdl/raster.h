// Pictures made from SVGs: the raster size for a box, SDL_image's rasteriser in bands on several threads, and
// librsvg for the large pictures where it is installed.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace tw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kDrawingThreads = false;  // a browser page without shared memory has no threads
#else
inline constexpr bool kDrawingThreads = true;
#endif

// The pixel size to rasterise a picture of natural size natW x natH that is drawn into a wantW x wantH box:
// the aspect is kept and the box covered, each side rounded up to whole pixels (16 at least, 4096 at most).
std::pair<int, int> rasterSize(float natW, float natH, float wantW, float wantH);

// Pixels on their way to a texture: a surface (or the texture already made), and whether every pixel is known
// to be opaque. The surface may lie in a mapped file (a kept picture); all are let go with the Raster.
struct Raster {
  SDL_Surface* surface = nullptr;
  SDL_Texture* texture = nullptr;  // or the texture itself, made with no surface; destroyed unless taken
  std::optional<bool> opaque;
  std::string keepKey, keepFile;  // set when the pixels are to be kept in the picture folder
  bool later = false;             // not made in this frame (a quick first frame), to be asked for again
  void* mapped = nullptr;
  std::size_t mappedBytes = 0;

  Raster() = default;
  Raster(Raster&& o) noexcept { *this = std::move(o); }
  Raster& operator=(Raster&& o) noexcept;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  ~Raster();

 private:
  void release();
};

// An SVG's pixels for a w x h request, at the size SDL_image gives (the drawing's scale that fits the box, each
// side rounded up); a large one is drawn in bands on several threads. Null when it cannot be drawn.
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h);

// The same size of picture drawn by librsvg (opened on first use), several times faster on a large one; null
// when librsvg cannot be opened or cannot draw it.
SDL_Surface* rasteriseSvgFast(const std::string& svg, int w, int h);

// True when every pixel of the surface is fully opaque.
bool opaqueSurface(SDL_Surface* s);

}  // namespace tw
