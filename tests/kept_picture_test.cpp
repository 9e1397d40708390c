// The files the picture cache keeps rasterised pictures in: what reads back, and what is refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sdl/draw.h"
#include "rules/test_support.h"

namespace tw {
namespace {

constexpr const char* kKey = "pictures/button.svg|512|1700000000|64x64";

// A kept file as the cache writes it, for any format word: the magic, the key, format, width, height, rows.
std::string keptFile(std::uint32_t format, std::uint32_t w, std::uint32_t h) {
  std::string out("TWPX1\0\0\0", 8);
  auto word = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  word(static_cast<std::uint32_t>(std::strlen(kKey)));
  out += kKey;
  word(format);
  word(w);
  word(h);
  for (std::uint32_t i = 0; i < w * h * 4; ++i) out += static_cast<char>(i * 7);
  return out;
}

TEST(KeptPicture, APictureKeptReadsBackOnlyForItsKeyWithinTheSizeAsked) {
  test::TempDir dir;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>(0xFF000000u | (x << 8) | y);
  const std::string file = dir.file("a.px");
  writeKept(dir.path(), file, kKey, s);

  SDL_Surface* back = readKept(file, kKey, 20, 10);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->format->format, s->format->format);
  ASSERT_EQ(back->w, 20);
  ASSERT_EQ(back->h, 10);
  for (int y = 0; y < s->h; ++y)
    EXPECT_EQ(std::memcmp(static_cast<Uint8*>(back->pixels) + y * back->pitch,
                          static_cast<Uint8*>(s->pixels) + y * s->pitch, 20 * 4),
              0)
        << "row " << y;
  SDL_FreeSurface(back);
  EXPECT_EQ(readKept(file, "pictures/other.svg|512|1700000000|64x64", 20, 10), nullptr) << "another picture's key";
  EXPECT_EQ(readKept(file, kKey, 19, 10), nullptr) << "larger than asked";
  test::writeText(file, test::readText(file) + "x");
  EXPECT_EQ(readKept(file, kKey, 20, 10), nullptr) << "a byte past the rows";
  SDL_FreeSurface(s);
}

TEST(KeptPicture, OnlyPacked32BitFormatsAreRead) {
  // A format word that claims 4 bytes a pixel but fewer bits once made a surface with rows shorter than the
  // rows read into it; 64 x 64 pictures overrun it by far (AddressSanitizer builds report the overrun).
  const std::uint32_t twoBits = (SDL_PIXELFORMAT_ARGB8888 & ~0xFF00u) | (2u << 8);
  const std::uint32_t indexed = SDL_DEFINE_PIXELFORMAT(SDL_PIXELTYPE_INDEX8, 0, 0, 8, 4);
  struct Case {
    std::uint32_t format;
    bool read;
  };
  const Case cases[] = {
      {SDL_PIXELFORMAT_ARGB8888, true}, {SDL_PIXELFORMAT_ABGR8888, true}, {SDL_PIXELFORMAT_XRGB8888, true},
      {twoBits, false},                 {indexed, false},                 {SDL_PIXELFORMAT_YV12, false},
      {SDL_PIXELFORMAT_RGB565, false},  {0, false},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.file("p.px");
    test::writeText(file, keptFile(c.format, 64, 64));
    SDL_Surface* s = readKept(file, kKey, 64, 64);
    EXPECT_EQ(s != nullptr, c.read) << std::hex << c.format;
    if (s) {
      EXPECT_GE(s->pitch, 64 * 4);
      SDL_FreeSurface(s);
    }
  }
}

}  // namespace
}  // namespace tw
