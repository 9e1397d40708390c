// Kept picture files of the picture cache, as a later start reads them back. A file that is taken holds
// exactly the header for its key and the rows of a picture no larger than asked, and the surface shows those
// rows; a surface taken is kept again and reads back the same.
// Input: two bytes for the largest width and height asked (1 to 64 each), then the file.
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/sdl/draw.h"

namespace {

// The key of the seed files: what a picture was rasterised from, as the cache writes it.
constexpr std::string_view kKey = "pictures/button.svg|512|1700000000|64x64";

const std::filesystem::path& scratch() {
  static const std::filesystem::path dir = [] {
    std::string t = (std::filesystem::temp_directory_path() / "fuzz-kept-XXXXXX").string();
    return std::filesystem::path(mkdtemp(t.data()));
  }();
  return dir;
}

std::uint32_t word(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The rows of `s` equal `pixels`, fw * 4 bytes a row.
bool showsRows(const SDL_Surface* s, std::string_view pixels) {
  const std::size_t row = static_cast<std::size_t>(s->w) * 4;
  if (pixels.size() != row * static_cast<std::size_t>(s->h)) return false;
  for (int y = 0; y < s->h; ++y)
    if (std::memcmp(static_cast<const char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                    pixels.data() + static_cast<std::size_t>(y) * row, row) != 0)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int w = 1 + static_cast<int>(fuzz::takeByte(in) % 64), h = 1 + static_cast<int>(fuzz::takeByte(in) % 64);
  const std::string key(kKey);
  const std::string file = (scratch() / "picture.px").string();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(in.data(), static_cast<std::streamsize>(in.size()));

  SDL_Surface* s = tw::readKept(file, key, w, h);
  if (!s) return 0;
  // Taken: the file is the magic, the key, the format, the size and the rows, nothing more.
  const std::size_t header = 8 + 4 + key.size() + 12;
  fuzz::require(in.size() >= header, "a picture taken has its whole header", in);
  fuzz::require(in.substr(0, 8) == std::string_view("TWPX1\0\0\0", 8) && word(in, 8) == key.size() && in.substr(12, key.size()) == key,
                "a picture taken is one kept for its key", in);
  const std::uint32_t format = word(in, 12 + key.size()), fw = word(in, 16 + key.size()), fh = word(in, 20 + key.size());
  fuzz::require(s->format->format == format && static_cast<std::uint32_t>(s->w) == fw &&
                    static_cast<std::uint32_t>(s->h) == fh,
                "the surface has the stored format and size", in);
  fuzz::require(s->w >= 1 && s->h >= 1 && s->w <= w && s->h <= h, "a picture taken is no larger than asked", in);
  fuzz::require(s->format->BytesPerPixel == 4 && s->pitch >= s->w * 4, "the rows fit the surface", in);
  fuzz::require(showsRows(s, in.substr(header)), "the surface shows the stored rows", in);

  // Kept again, it reads back the same.
  const std::string again = (scratch() / "again.px").string();
  tw::writeKept(scratch().string(), again, key, s);
  SDL_Surface* back = tw::readKept(again, key, w, h);
  fuzz::require(back != nullptr, "a picture kept again is taken", in);
  fuzz::require(back->format->format == s->format->format && back->w == s->w && back->h == s->h,
                "a picture kept again has its format and size", in);
  fuzz::require(showsRows(back, in.substr(header)), "a picture kept again shows the same rows", in);
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
  std::error_code ec;
  std::filesystem::remove(again, ec);
  return 0;
}
