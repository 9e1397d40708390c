// Rasterising SVGs: SDL_image's rasteriser on one thread or in bands on several, librsvg through dlopen.
#include "platform/sdl/raster.h"

#include <SDL_image.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/sdl/svg_reading.h"

namespace tw {

namespace {

constexpr int kMinRasterSide = 16;
constexpr int kMaxRasterSide = 4096;
constexpr int kBandLead = 64, kBandTail = 2;  // rows drawn above and below each band, then dropped

SDL_Surface* rasteriseWhole(std::string_view svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);  // leaves the stream open
  SDL_RWclose(rw);
  return s;
}

}  // namespace

// A large picture is drawn in horizontal bands on several threads: the rasteriser fills one row after another,
// so each band is the same drawing seen through a viewBox on its rows. An edge is followed from where it enters
// the picture, so one that enters above a band would land a fraction of a pixel off, and a band's last row lacks
// what reaches into it from below; each band is drawn from kBandLead rows higher up, where such an edge starts
// as it does in the whole, to kBandTail rows further down, and those rows are dropped.
SDL_Surface* rasteriseSvg(const std::string& svg, int w, int h) {
  auto size = svgDeclaredSize(svg);
  const unsigned cores = kDrawingThreads ? std::max(1u, std::thread::hardware_concurrency()) : 1u;
  if (!size || static_cast<long>(w) * h < 256 * 256 || cores < 2) return rasteriseWhole(svg, w, h);
  const float scale = std::min(static_cast<float>(w) / size->first, static_cast<float>(h) / size->second);
  const int fullW = static_cast<int>(std::ceil(size->first * scale)),
            fullH = static_cast<int>(std::ceil(size->second * scale));
  // One band a thread, taken in turn.
  const int workers = static_cast<int>(std::min(cores, 8u));
  const int bands = std::min(workers, fullH / kBandLead);
  if (bands < 2) return rasteriseWhole(svg, w, h);
  std::vector<SDL_Surface*> parts(static_cast<std::size_t>(bands), nullptr);
  auto rowOf = [&](int k) { return fullH * k / bands; };
  std::atomic<int> next{0};
  auto work = [&] {
    for (int k = next++; k < bands; k = next++) {
      const int y0 = std::max(0, rowOf(k) - kBandLead), rows = std::min(fullH, rowOf(k + 1) + kBandTail) - y0;
      std::string band = svgBand(svg, static_cast<float>(y0) / scale, static_cast<float>(rows) / scale);
      if (!band.empty()) parts[static_cast<std::size_t>(k)] = rasteriseWhole(band, w, rows);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < std::min(workers, bands); ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  bool ok = std::all_of(parts.begin(), parts.end(), [](SDL_Surface* p) { return p && p->format->BytesPerPixel == 4; });
  SDL_Surface* out = ok ? SDL_CreateRGBSurfaceWithFormat(0, fullW, fullH, 32, parts[0]->format->format) : nullptr;
  for (int k = 0; out && k < bands; ++k) {
    SDL_Surface* part = parts[static_cast<std::size_t>(k)];
    const int y0 = rowOf(k), lead = y0 - std::max(0, y0 - kBandLead);
    const int rows = std::min(rowOf(k + 1) - y0, std::max(0, part->h - lead));
    const std::size_t bytes = static_cast<std::size_t>(std::min(fullW, part->w)) * 4;
    for (int y = 0; y < rows; ++y)
      std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<std::size_t>(y0 + y) * out->pitch,
                  static_cast<const Uint8*>(part->pixels) + static_cast<std::size_t>(lead + y) * part->pitch, bytes);
  }
  for (SDL_Surface* part : parts)
    if (part) SDL_FreeSurface(part);
  return out ? out : rasteriseWhole(svg, w, h);
}

namespace {

// librsvg (with cairo under it), opened with dlopen when a large picture is first asked for: several times faster
// than SDL_image's rasteriser on a screen-filling picture. Without it, SDL_image draws every picture.
struct Librsvg {
  struct Rectangle {
    double x, y, width, height;
  };
  void* (*newFromData)(const unsigned char*, unsigned long, void**) = nullptr;
  int (*renderDocument)(void*, void*, const Rectangle*, void**) = nullptr;
  void (*unref)(void*) = nullptr;
  void (*freeError)(void*) = nullptr;
  void* (*surfaceForData)(unsigned char*, int, int, int, int) = nullptr;
  void (*surfaceFlush)(void*) = nullptr;
  void (*surfaceDestroy)(void*) = nullptr;
  void* (*create)(void*) = nullptr;
  void (*translate)(void*, double, double) = nullptr;
  void (*destroy)(void*) = nullptr;
  bool ok = false;
};

const Librsvg& librsvg() {
  static Librsvg lib;
#ifndef __EMSCRIPTEN__
  static std::once_flag opened;
  std::call_once(opened, [] {
    void* rsvg = ::dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
    void* cairo = rsvg ? ::dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!rsvg || !cairo) return;
    auto get = [](void* from, auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(from, name));
      return fn != nullptr;
    };
    lib.ok = get(rsvg, lib.newFromData, "rsvg_handle_new_from_data") &&
             get(rsvg, lib.renderDocument, "rsvg_handle_render_document") && get(rsvg, lib.unref, "g_object_unref") &&
             get(rsvg, lib.freeError, "g_error_free") &&
             get(cairo, lib.surfaceForData, "cairo_image_surface_create_for_data") &&
             get(cairo, lib.surfaceFlush, "cairo_surface_flush") &&
             get(cairo, lib.surfaceDestroy, "cairo_surface_destroy") && get(cairo, lib.create, "cairo_create") &&
             get(cairo, lib.translate, "cairo_translate") && get(cairo, lib.destroy, "cairo_destroy");
  });
#endif
  return lib;
}

// Rows y0 to y0 + rows of the drawing at docW x docH pixels, drawn by librsvg into out's rows, straight alpha.
bool renderRows(const Librsvg& lib, const std::string& svg, SDL_Surface* out, double docW, double docH, int y0,
                int rows) {
  void* error = nullptr;
  void* handle = lib.newFromData(reinterpret_cast<const unsigned char*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) lib.freeError(error);
    return false;
  }
  auto* first = static_cast<unsigned char*>(out->pixels) + static_cast<std::size_t>(y0) * out->pitch;
  void* surface = lib.surfaceForData(first, 0 /* CAIRO_FORMAT_ARGB32 */, out->w, rows, out->pitch);
  void* cr = lib.create(surface);
  lib.translate(cr, 0, -y0);
  const Librsvg::Rectangle viewport{0, 0, docW, docH};
  const bool drawn = lib.renderDocument(handle, cr, &viewport, &error) != 0;
  if (error) lib.freeError(error);
  lib.destroy(cr);
  lib.surfaceFlush(surface);
  lib.surfaceDestroy(surface);
  lib.unref(handle);
  // Cairo's pixels carry their colour multiplied by their alpha; SDL's do not.
  for (int y = 0; y < rows; ++y) {
    auto* px = reinterpret_cast<Uint32*>(first + static_cast<std::size_t>(y) * out->pitch);
    for (int x = 0; x < out->w; ++x) {
      const Uint32 p = px[x], a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [&](int shift) { return std::min<Uint32>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
      px[x] = (a << 24) | un(16) | un(8) | un(0);
    }
  }
  return drawn;
}

}  // namespace

SDL_Surface* rasteriseSvgFast(const std::string& svg, int w, int h) {
  const Librsvg& lib = librsvg();
  auto size = svgDeclaredSize(svg);
  if (!lib.ok || !size) return nullptr;
  // The size SDL_image gives: the drawing's scale that fits the box, each side rounded up.
  const double scale = std::min(static_cast<double>(w) / size->first, static_cast<double>(h) / size->second);
  const int fullW = static_cast<int>(std::ceil(size->first * scale - 1e-6));
  const int fullH = static_cast<int>(std::ceil(size->second * scale - 1e-6));
  if (fullW < 1 || fullH < 1 || fullW > kMaxRasterSide || fullH > kMaxRasterSide) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, fullW, fullH, 32, SDL_PIXELFORMAT_ARGB8888);
  // One thread: librsvg draws bands on several threads no faster than the whole on one.
  if (out && !renderRows(lib, svg, out, size->first * scale, size->second * scale, 0, fullH)) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  return out;
}

Raster& Raster::operator=(Raster&& o) noexcept {
  if (this != &o) {
    release();
    surface = std::exchange(o.surface, nullptr);
    texture = std::exchange(o.texture, nullptr);
    opaque = o.opaque;
    keepKey = std::move(o.keepKey);
    keepFile = std::move(o.keepFile);
    later = o.later;
    mapped = std::exchange(o.mapped, nullptr);
    mappedBytes = std::exchange(o.mappedBytes, 0);
  }
  return *this;
}

Raster::~Raster() { release(); }

void Raster::release() {
  if (surface) SDL_FreeSurface(surface);
  if (texture) SDL_DestroyTexture(texture);
  if (mapped) ::munmap(mapped, mappedBytes);
  surface = nullptr;
  texture = nullptr;
  mapped = nullptr;
}

// True when every pixel of the surface is fully opaque.
bool opaqueSurface(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const Uint32 mask = s->format->Amask;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & mask) != mask) return false;
  }
  return true;
}

std::pair<int, int> rasterSize(float natW, float natH, float wantW, float wantH) {
  if (!(natW > 0) || !(natH > 0)) return {kMinRasterSide, kMinRasterSide};
  float scale = std::max(std::max(wantW, 1.0f) / natW, std::max(wantH, 1.0f) / natH);
  bool wide = natW >= natH;
  float longSide = (wide ? natW : natH) * scale;
  int side = std::clamp(static_cast<int>(std::ceil(longSide - 1e-3f)), kMinRasterSide, kMaxRasterSide);
  float k = side / (wide ? natW : natH);
  int other = std::clamp(static_cast<int>(std::ceil((wide ? natH : natW) * k - 1e-3f)), 1, kMaxRasterSide);
  return wide ? std::make_pair(side, other) : std::make_pair(other, side);
}

}  // namespace tw
