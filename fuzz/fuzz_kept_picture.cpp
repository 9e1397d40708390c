// A kept picture file as the picture cache reads it back: whatever the bytes, the reader gives a picture only for
// its own key and within a pixel of the size asked, and a picture it writes reads back the same.
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/sdl/draw.h"

namespace {

const std::string& folder() {
  static const std::string dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "fuzz-kept-XXXXXX").string();
    return std::string(mkdtemp(t.data()));
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int w = 1 + static_cast<int>(fuzz::takeByte(in) % 64), h = 1 + static_cast<int>(fuzz::takeByte(in) % 64);
  const std::string key = "pictures/fuzz.svg|1|2|" + std::to_string(w) + "x" + std::to_string(h);
  const std::string file = folder() + "/read.px";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(in.data(), static_cast<std::streamsize>(in.size()));
  {
    tw::Raster r = tw::readKeptPicture(file, key, w, h);
    if (r.surface) {
      fuzz::require(r.surface->w >= 1 && r.surface->w <= w + 1 && r.surface->h >= 1 && r.surface->h <= h + 1,
                    "a kept picture is within a pixel of the size asked", in);
      fuzz::require(r.surface->format->BytesPerPixel == 4, "a kept picture has four bytes a pixel", in);
    }
    fuzz::require(!tw::readKeptPicture(file, key + "x", w, h).surface, "another key reads nothing", in);
  }

  // The input's bytes as the pixels of a w x h picture: written, it reads back exactly.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  fuzz::require(s != nullptr, "a surface is made");
  auto* pixels = static_cast<unsigned char*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * w * 4 + x);
      pixels[y * s->pitch + x] = in.empty() ? 0 : static_cast<unsigned char>(in[at % in.size()]);
    }
  const std::string kept = folder() + "/kept.px";
  tw::keepPicture(folder(), kept, key, s, false);
  {
    tw::Raster back = tw::readKeptPicture(kept, key, w, h);
    fuzz::require(back.surface && back.surface->w == w && back.surface->h == h, "a kept picture reads back");
    for (int y = 0; y < h; ++y)
      fuzz::require(std::memcmp(static_cast<unsigned char*>(back.surface->pixels) + y * back.surface->pitch,
                                pixels + y * s->pitch, static_cast<std::size_t>(w) * 4) == 0,
                    "its rows read back the same");
  }
  SDL_FreeSurface(s);
  return 0;
}
