// Kept pictures: a header naming what the pixels were made from, then the rows, mapped where they lie.
#include "platform/sdl/kept_pictures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace tw {

namespace {

constexpr std::uintmax_t kPictureFolderBytes = std::uintmax_t{96} << 20;  // older kept pictures go beyond this
constexpr char kKeptMagic[8] = {'T', 'W', 'P', 'X', '2', 0, 0, 0};
constexpr std::size_t kKeptAlign = 64;  // the rows start at a multiple of this, so they can be used where they lie

namespace fs = std::filesystem;

std::string keptKey(const std::string& path, int w, int h) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  // A long long everywhere: the count is __int128 in some standard libraries, which to_string does not take.
  auto time = static_cast<long long>(fs::last_write_time(path, ec).time_since_epoch().count());
  return path + "|" + std::to_string(size) + "|" + std::to_string(time) + "|" + std::to_string(w) + "x" +
         std::to_string(h);
}

std::string keptFile(const std::string& folder, const std::string& key) {
  char name[32];
  std::snprintf(name, sizeof name, "%016zx.px", std::hash<std::string>{}(key));
  return folder + "/" + name;
}

// A kept picture: the magic, the key, the pixel format, width, height and whether every pixel is opaque, then
// zeros up to a multiple of kKeptAlign, then the rows. Anything that does not match in full is ignored. The
// rasteriser may round a side up by a pixel (a 507-pixel request can come back 508 wide), so a picture up to a
// pixel larger than asked is what it made for the request.
struct KeptHeader {
  std::uint32_t format = 0, w = 0, h = 0, opaque = 0;
};

std::string keptHeader(const std::string& key, const KeptHeader& k) {
  std::string out(kKeptMagic, 8);
  auto put = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  put(static_cast<std::uint32_t>(key.size()));
  out += key;
  for (std::uint32_t v : {k.format, k.w, k.h, k.opaque}) put(v);
  out.resize((out.size() + kKeptAlign - 1) / kKeptAlign * kKeptAlign, '\0');
  return out;
}

// The file's pixels, mapped where they lie in the page cache and wrapped in a surface: nothing is copied until
// the texture is made.
Raster readKept(const std::string& file, const std::string& key, int w, int h) {
  Raster r;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return r;
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0 && st.st_size > 0;
  void* map = sized
                  ? ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0)
                  : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return r;
  r.mapped = map;
  r.mappedBytes = static_cast<std::size_t>(st.st_size);
  const char* bytes = static_cast<const char*>(map);
  const std::size_t size = r.mappedBytes;
  auto get = [&](std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes + at, 4);
    return v;
  };
  const std::size_t fixed = 8 + 4 + key.size() + 16;
  if (size < fixed || std::memcmp(bytes, kKeptMagic, 8) != 0 || get(8) != key.size() ||
      std::memcmp(bytes + 12, key.data(), key.size()) != 0)
    return Raster{};
  KeptHeader k{get(12 + key.size()), get(16 + key.size()), get(20 + key.size()), get(24 + key.size())};
  const std::size_t rows = (fixed + kKeptAlign - 1) / kKeptAlign * kKeptAlign;
  if (k.w == 0 || k.h == 0 || k.w > static_cast<std::uint32_t>(w) + 1 || k.h > static_cast<std::uint32_t>(h) + 1 ||
      SDL_BYTESPERPIXEL(k.format) != 4 || k.opaque > 1 || size != rows + std::size_t{k.w} * k.h * 4)
    return Raster{};
  r.surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<char*>(bytes + rows), static_cast<int>(k.w),
                                                 static_cast<int>(k.h), 32, static_cast<int>(k.w * 4), k.format);
  if (!r.surface) return Raster{};
  r.opaque = k.opaque == 1;
  return r;
}

// Writes through a temporary file of this process's own, so a reader never sees half a picture even when
// several programs share the cache; then drops the oldest kept pictures beyond the folder's budget.
void writeKept(const std::string& folder, const std::string& file, const std::string& key, SDL_Surface* s,
               bool opaque) {
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    KeptHeader k{s->format->format, static_cast<std::uint32_t>(s->w), static_cast<std::uint32_t>(s->h),
                 opaque ? 1u : 0u};
    out << keptHeader(key, k);
    if (s->pitch == s->w * 4) {
      out.write(static_cast<const char*>(s->pixels), std::streamsize{s->pitch} * s->h);
    } else {
      for (int y = 0; y < s->h; ++y)
        out.write(static_cast<const char*>(s->pixels) + y * s->pitch, std::streamsize{s->w} * 4);
    }
    if (!out.flush()) {
      out.close();
      fs::remove(tmp, ec);
      return;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) fs::remove(tmp, ec);
  std::vector<std::tuple<fs::file_time_type, fs::path, std::uintmax_t>> kept;
  std::uintmax_t total = 0;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".px") continue;
    std::error_code e2;
    auto size = it->file_size(e2);
    if (e2) continue;
    total += size;
    kept.emplace_back(it->last_write_time(e2), it->path(), size);
  }
  std::sort(kept.begin(), kept.end());
  for (auto& [time, path, size] : kept) {
    if (total <= kPictureFolderBytes) break;
    std::error_code e2;
    if (path == fs::path(file) || !fs::remove(path, e2)) continue;
    total -= size;
  }
}

}  // namespace

std::string keptPictureKey(const std::string& path, int w, int h) { return keptKey(path, w, h); }

std::string keptPictureFile(const std::string& folder, const std::string& key) { return keptFile(folder, key); }

Raster readKeptPicture(const std::string& file, const std::string& key, int w, int h) {
  return readKept(file, key, w, h);
}

void keepPicture(const std::string& folder, const std::string& file, const std::string& key, SDL_Surface* s,
                 bool opaque) {
  writeKept(folder, file, key, s, opaque);
}

}  // namespace tw
