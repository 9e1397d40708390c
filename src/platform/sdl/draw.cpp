// Scene drawing with SDL: world sprites, lines and particles through the main camera, then the UI canvas.
#include "platform/sdl/draw.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine.h"
#include "rules/wording.h"

namespace tw {

namespace {
constexpr const char* kFontFile = "TrottawaySans.otf";

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color sdlColor(const Color& c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

constexpr long kKeepUnusedFrames = 120;  // a picture or text not drawn for this many frames is dropped
constexpr std::size_t kMaxTexts = 600;
constexpr int kMinRasterSide = 16;
constexpr std::uintmax_t kPictureFolderBytes = std::uintmax_t{96} << 20;  // older kept pictures go beyond this
constexpr char kKeptMagic[8] = {'T', 'W', 'P', 'X', '1', 0, 0, 0};
constexpr int kMaxRasterSide = 4096;
// A cached rasterisation is reused for a box up to this much smaller, so a picture that grows and shrinks
// in an animation is not rasterised anew at every size.
constexpr float kReuseSlack = 1.25f;

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && isBlank(s[at])) ++at;
  return at;
}

// The value of attribute `name` of a tag whose attributes start at `attrs` (just after the element name).
// Attributes are read in order, each a name, "=" and a quoted value (which may hold any character but its
// quote), apart by blanks; the first of that name counts, and reading stops where the tag ends or is no
// longer well formed.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view name) {
  std::size_t i = 0;
  while (true) {
    const std::size_t start = i;
    i = skipBlanks(attrs, i);
    if (i == start || i >= attrs.size() || attrs[i] == '>' || attrs[i] == '/') return std::nullopt;
    const std::size_t nameStart = i;
    while (i < attrs.size() && !isBlank(attrs[i]) && attrs[i] != '=' && attrs[i] != '>' && attrs[i] != '/') ++i;
    const std::string_view key = attrs.substr(nameStart, i - nameStart);
    i = skipBlanks(attrs, i);
    if (key.empty() || i >= attrs.size() || attrs[i] != '=') return std::nullopt;
    i = skipBlanks(attrs, i + 1);
    if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) return std::nullopt;
    const std::size_t close = attrs.find(attrs[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (key == name) return attrs.substr(i + 1, close - i - 1);
    i = close + 1;
  }
}

// A number as SVG writes one (a sign, digits with an optional fraction, an optional exponent) at the start of
// `s`, which then holds the rest; nothing when there is none or it does not fit a float.
std::optional<float> takeNumber(std::string_view& s) {
  std::size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0, digits = 0;
  auto digitsFrom = [&](std::size_t at) {
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at;
  };
  std::size_t end = digitsFrom(i);
  digits += end - i;
  if (end < s.size() && s[end] == '.') {
    std::size_t fraction = digitsFrom(end + 1);
    digits += fraction - end - 1;
    end = fraction;
  }
  if (digits == 0) return std::nullopt;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t e = end + 1 < s.size() && (s[end + 1] == '+' || s[end + 1] == '-') ? end + 2 : end + 1;
    if (std::size_t exponent = digitsFrom(e); exponent > e) end = exponent;
  }
  // from_chars reads no leading plus.
  std::string_view text = s.substr(s[0] == '+' ? 1 : 0, end - (s[0] == '+' ? 1 : 0));
  float f = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), f);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  s.remove_prefix(end);
  return f;
}

// A side of a picture: positive, at most a million.
std::optional<float> side(std::optional<float> f) { return f && *f > 0 && *f <= 1e6f ? f : std::nullopt; }

// A length in pixels: a number, optionally followed by "px", blanks around it allowed.
std::optional<float> pixels(std::string_view v) {
  v.remove_prefix(skipBlanks(v, 0));
  std::optional<float> f = takeNumber(v);
  if (v.starts_with("px")) v.remove_prefix(2);
  return skipBlanks(v, 0) == v.size() ? side(f) : std::nullopt;
}

// The width and height of a viewBox: four numbers apart by blanks or by a comma with blanks around it.
std::optional<std::pair<float, float>> viewBoxSize(std::string_view v) {
  float numbers[4] = {};
  v.remove_prefix(skipBlanks(v, 0));
  for (float& n : numbers) {
    if (&n != numbers) {
      const std::size_t blanks = skipBlanks(v, 0);
      std::size_t at = blanks;
      if (at < v.size() && v[at] == ',') at = skipBlanks(v, at + 1);
      else if (blanks == 0) return std::nullopt;
      v.remove_prefix(at);
    }
    std::optional<float> f = takeNumber(v);
    if (!f) return std::nullopt;
    n = *f;
  }
  auto w = side(numbers[2]), h = side(numbers[3]);
  if (skipBlanks(v, 0) != v.size() || !w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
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

std::optional<std::string> readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

namespace fs = std::filesystem;

// What a kept picture was made from: the file, its size and time, and the raster size.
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

}  // namespace

// A kept picture: the magic, the key, the pixel format, width and height, then the rows. Anything that does
// not match in full is ignored.
SDL_Surface* readKept(const std::string& file, const std::string& key, int w, int h) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  char magic[8];
  std::uint32_t keyLen = 0, format = 0, fw = 0, fh = 0;
  if (!in.read(magic, 8) || std::memcmp(magic, kKeptMagic, 8) != 0) return nullptr;
  if (!in.read(reinterpret_cast<char*>(&keyLen), 4) || keyLen != key.size()) return nullptr;
  std::string stored(keyLen, '\0');
  if (!in.read(stored.data(), keyLen) || stored != key) return nullptr;
  if (!in.read(reinterpret_cast<char*>(&format), 4) || !in.read(reinterpret_cast<char*>(&fw), 4) ||
      !in.read(reinterpret_cast<char*>(&fh), 4))
    return nullptr;
  // Only the packed 32-bit formats pictures are kept in: a format that claims 4 bytes a pixel but fewer bits
  // would make a surface whose rows are shorter than the rows read into it.
  if (fw == 0 || fh == 0 || fw > static_cast<std::uint32_t>(w) || fh > static_cast<std::uint32_t>(h) ||
      SDL_ISPIXELFORMAT_FOURCC(format) || SDL_PIXELTYPE(format) != SDL_PIXELTYPE_PACKED32 ||
      SDL_BYTESPERPIXEL(format) != 4)
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(fw), static_cast<int>(fh), 32, format);
  if (!s) return nullptr;
  bool ok = s->format->BytesPerPixel == 4 && s->pitch >= static_cast<int>(fw) * 4;
  for (std::uint32_t y = 0; ok && y < fh; ++y)
    ok = static_cast<bool>(in.read(static_cast<char*>(s->pixels) + y * s->pitch, static_cast<std::streamsize>(fw) * 4));
  if (!ok || in.peek() != std::char_traits<char>::eof()) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// Writes through a temporary file of this process's own, so a reader never sees half a picture even when
// several programs share the cache; then drops the oldest kept pictures beyond the folder's budget.
void writeKept(const std::string& folder, const std::string& file, const std::string& key, SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::string tmp = file + "." + std::to_string(::getpid()) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    std::uint32_t keyLen = static_cast<std::uint32_t>(key.size()), format = s->format->format;
    std::uint32_t w = static_cast<std::uint32_t>(s->w), h = static_cast<std::uint32_t>(s->h);
    out.write(kKeptMagic, 8);
    out.write(reinterpret_cast<const char*>(&keyLen), 4);
    out.write(key.data(), keyLen);
    out.write(reinterpret_cast<const char*>(&format), 4);
    out.write(reinterpret_cast<const char*>(&w), 4);
    out.write(reinterpret_cast<const char*>(&h), 4);
    for (int y = 0; y < s->h; ++y) out.write(static_cast<const char*>(s->pixels) + y * s->pitch, std::streamsize{s->w} * 4);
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

void initSdlMedia() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
}

std::optional<std::pair<float, float>> svgDeclaredSize(std::string_view svg) {
  std::size_t open = svg.find("<svg");
  while (open != std::string_view::npos && open + 4 < svg.size() && !isBlank(svg[open + 4]) && svg[open + 4] != '>')
    open = svg.find("<svg", open + 4);
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view attrs = svg.substr(open + 4);
  auto w = attribute(attrs, "width"), h = attribute(attrs, "height");
  std::optional<float> pw = w ? pixels(*w) : std::nullopt, ph = h ? pixels(*h) : std::nullopt;
  if (pw && ph) return std::make_pair(*pw, *ph);
  if (auto box = attribute(attrs, "viewBox")) return viewBoxSize(*box);
  return std::nullopt;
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

bool SceneDrawer::Command::operator==(const Command& o) const {
  return op == o.op && texId == o.texId && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
         src.h == o.src.h && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         color.a == o.color.a && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
         angle == o.angle && flip == o.flip && opaque == o.opaque && firstVertex == o.firstVertex && vertices == o.vertices &&
         firstIndex == o.firstIndex && indices == o.indices;
}

bool SceneDrawer::Frame::operator==(const Frame& o) const {
  // Vertices hold plain floats and bytes, so equal bits mean an equal picture.
  return width == o.width && height == o.height && commands == o.commands && indices == o.indices &&
         vertices.size() == o.vertices.size() &&
         (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void SceneDrawer::Frame::clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : renderer_(renderer) { initSdlMedia(); }

SceneDrawer::~SceneDrawer() {
  for (auto& [k, list] : pictures_)
    for (auto& p : list)
      if (p.tex) SDL_DestroyTexture(p.tex);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (lineTarget_) SDL_DestroyTexture(lineTarget_);
}

std::size_t SceneDrawer::picturePixels() const {
  std::size_t n = 0;
  for (auto& [k, list] : pictures_)
    for (auto& p : list)
      if (p.tex) n += static_cast<std::size_t>(p.w) * p.h;
  return n;
}

void SceneDrawer::evictUnused() {
  long oldest = frame_ - kKeepUnusedFrames;
  if (lineTarget_ && lineTargetUsed_ < oldest) {
    SDL_DestroyTexture(lineTarget_);
    lineTarget_ = nullptr;
    lineTargetW_ = lineTargetH_ = 0;
  }
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Picture& p) {
                                if (p.lastUsed >= oldest) return false;
                                if (p.tex) SDL_DestroyTexture(p.tex);
                                return true;
                              }),
               list.end());
    it = list.empty() ? pictures_.erase(it) : std::next(it);
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    bool drop = it->second.lastUsed < oldest || texts_.size() > kMaxTexts;
    if (drop && it->second.tex) SDL_DestroyTexture(it->second.tex);
    it = drop ? texts_.erase(it) : std::next(it);
  }
}

const SceneDrawer::Picture* SceneDrawer::picture(const Engine& engine, const std::string& name, float wantW,
                                                 float wantH) {
  std::string path = engine.resources.picturePath(name);
  if (path.empty()) return nullptr;
  auto& list = pictures_[path];
  bool svg = endsWith(path, ".svg");
  int tw = 0, th = 0;
  if (svg) {
    auto known = svgSizes_.find(path);
    if (known == svgSizes_.end()) {
      auto text = readText(path);
      known = svgSizes_.emplace(path, text ? svgDeclaredSize(*text) : std::nullopt).first;
    }
    if (known->second) {
      std::tie(tw, th) = rasterSize(known->second->first, known->second->second, wantW, wantH);
    } else {
      // No declared size: let the loader fit the picture into the box, rounded up.
      std::tie(tw, th) = rasterSize(std::max(wantW, 1.0f), std::max(wantH, 1.0f), wantW, wantH);
    }
    Picture* best = nullptr;
    for (auto& p : list) {
      bool fits = p.reqW >= tw && p.reqH >= th;
      bool close = p.reqW <= tw * kReuseSlack + 1 && p.reqH <= th * kReuseSlack + 1;
      if (fits && close && (!best || p.reqW < best->reqW)) best = &p;
    }
    if (best) {
      best->lastUsed = frame_;
      return best->tex ? best : nullptr;
    }
  } else if (!list.empty()) {
    list.front().lastUsed = frame_;
    return list.front().tex ? &list.front() : nullptr;
  }
  SDL_Surface* surf = svg ? rasterise(path, tw, th) : IMG_Load(path.c_str());
  Picture p;
  p.reqW = tw;
  p.reqH = th;
  p.lastUsed = frame_;
  if (surf) {
    p.tex = SDL_CreateTextureFromSurface(renderer_, surf);
    p.opaque = opaqueSurface(surf);
    p.w = surf->w;
    p.h = surf->h;
    SDL_FreeSurface(surf);
    if (p.tex) SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
  }
  // A picture that cannot be loaded is remembered too, so it is not tried again every frame.
  p.id = nextId_++;
  list.push_back(p);
  return list.back().tex ? &list.back() : nullptr;
}

SDL_Surface* SceneDrawer::rasterise(const std::string& path, int w, int h) {
  std::string key, file;
  if (!pictureFolder_.empty()) {
    key = keptKey(path, w, h);
    file = keptFile(pictureFolder_, key);
    if (SDL_Surface* kept = readKept(file, key, w, h)) return kept;
  }
  SDL_Surface* surf = svgRasteriser_ ? svgRasteriser_(path, w, h) : nullptr;
  if (SDL_RWops* rw = surf ? nullptr : SDL_RWFromFile(path.c_str(), "rb")) {
    surf = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
  }
  // Only large pictures are worth a file: the small ones rasterise faster than they read.
  if (surf && !pictureFolder_.empty() && surf->w * surf->h >= 256 * 256) writeKept(pictureFolder_, file, key, surf);
  return surf;
}

TTF_Font* SceneDrawer::font(const std::string& file, int px) {
  auto key = std::make_pair(file, px);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
  fonts_[key] = f;
  return f;
}

const SceneDrawer::TextTex* SceneDrawer::textTexture(const std::string& fontFile, const std::string& text, int px,
                                                     bool outline, int wrap) {
  TextKey key{fontFile, text, px, outline, wrap};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* f = font(fontFile, px);
  TextTex made{nullptr, nextId_++, 0, 0, frame_};
  if (f && !text.empty()) {
    TTF_SetFontOutline(f, outline ? std::max(1, px / 12) : 0);
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (s) {
      made.tex = SDL_CreateTextureFromSurface(renderer_, s);
      made.w = s->w;
      made.h = s->h;
      SDL_FreeSurface(s);
    }
    TTF_SetFontOutline(f, 0);
  }
  return &texts_.emplace(key, made).first->second;
}

void SceneDrawer::copy(SDL_Texture* tex, std::uint64_t id, const SDL_FRect& dst, SDL_Color mod, bool ex, float angle,
                       int flip, bool opaque) {
  // Nothing to see: fully transparent, or wholly off the screen (a turned picture by its bounding circle).
  if (!tex || mod.a == 0) return;
  float x0 = std::min(dst.x, dst.x + dst.w), x1 = std::max(dst.x, dst.x + dst.w);
  float y0 = std::min(dst.y, dst.y + dst.h), y1 = std::max(dst.y, dst.y + dst.h);
  if (ex && angle != 0) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::hypot(x1 - x0, y1 - y0) / 2;
    x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  }
  if (x1 < 0 || y1 < 0 || x0 > recorded_.width || y0 > recorded_.height) return;
  // An unturned picture is a plain copy: SDL's software renderer makes a scaled copy of the whole picture for
  // every turned one.
  if (ex && angle == 0 && flip == 0) ex = false;
  Command c;
  c.op = ex ? Command::Op::CopyEx : Command::Op::Copy;
  c.tex = tex;
  c.texId = id;
  c.color = mod;
  c.dst = dst;
  int tw = 0, th = 0;
  if (!ex && SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0 && std::abs(dst.w - tw) < 1 &&
      std::abs(dst.h - th) < 1) {
    // Drawn at its own size, give or take a pixel: texel for pixel, with no scaling.
    c.dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
  }
  // Only the part on the screen is drawn: the software renderer would scale a picture that reaches past the
  // screen into a temporary one first. The source is rounded out to whole texels, so the clipped picture may
  // be squeezed by at most two texels.
  const SDL_FRect d = c.dst;
  float W = static_cast<float>(recorded_.width), H = static_cast<float>(recorded_.height);
  if (!ex && d.w > 0 && d.h > 0 && tw > 0 && th > 0 && (d.x < 0 || d.y < 0 || d.x + d.w > W || d.y + d.h > H)) {
    float vx0 = std::max(d.x, 0.0f), vy0 = std::max(d.y, 0.0f);
    float vx1 = std::min(d.x + d.w, W), vy1 = std::min(d.y + d.h, H);
    auto texel = [](float v, int size) { return std::clamp(static_cast<int>(v), 0, size); };
    int sx0 = texel(std::floor((vx0 - d.x) * tw / d.w), tw), sx1 = texel(std::ceil((vx1 - d.x) * tw / d.w), tw);
    int sy0 = texel(std::floor((vy0 - d.y) * th / d.h), th), sy1 = texel(std::ceil((vy1 - d.y) * th / d.h), th);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    c.src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    c.dst = {vx0, vy0, vx1 - vx0, vy1 - vy0};
  }
  c.angle = angle;
  c.flip = flip;
  c.opaque = opaque && mod.a == 255;
  recorded_.commands.push_back(c);
}

void SceneDrawer::geometry(const SDL_Vertex* v, int nv, const int* idx, int ni) {
  Command c;
  c.op = Command::Op::Geometry;
  c.firstVertex = static_cast<int>(recorded_.vertices.size());
  c.vertices = nv;
  c.firstIndex = static_cast<int>(recorded_.indices.size());
  c.indices = ni;
  recorded_.vertices.insert(recorded_.vertices.end(), v, v + nv);
  recorded_.indices.insert(recorded_.indices.end(), idx, idx + ni);
  recorded_.commands.push_back(c);
}

void SceneDrawer::fillRect(const SDL_FRect& r, SDL_Color c) {
  Command cmd;
  cmd.op = Command::Op::FillRect;
  cmd.color = c;
  cmd.dst = r;
  recorded_.commands.push_back(cmd);
}

void SceneDrawer::fillCircle(float cx, float cy, float radius, SDL_Color c) {
  // Edges of about 3 pixels, so the round joins and ends of a wide line show no corners.
  constexpr float kTwoPi = 2.0f * 3.14159265f;
  const int segments = std::clamp(static_cast<int>(std::ceil(kTwoPi * radius / 3)), 12, 96);
  std::vector<SDL_Vertex> v(static_cast<std::size_t>(segments) + 2);
  std::vector<int> idx(static_cast<std::size_t>(segments) * 3);
  v[0] = {{cx, cy}, c, {0, 0}};
  for (int i = 0; i <= segments; ++i) {
    float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    v[static_cast<std::size_t>(i) + 1] = {{cx + radius * std::cos(a), cy + radius * std::sin(a)}, c, {0, 0}};
    if (i > 0) {
      const auto k = static_cast<std::size_t>(i - 1) * 3;
      idx[k] = 0;
      idx[k + 1] = i;
      idx[k + 2] = i + 1;
    }
  }
  geometry(v.data(), segments + 2, idx.data(), segments * 3);
}

void SceneDrawer::fillRoundRect(const SDL_FRect& r, float radius, const Color& color) {
  SDL_Color c = sdlColor(color);
  radius = std::min({radius, r.w / 2, r.h / 2});
  if (radius < 1) {
    fillRect(r, c);
    return;
  }
  // One convex fan around the centre, with the four corners as quarter circles.
  constexpr int kCornerSteps = 8;
  constexpr int kRim = 4 * (kCornerSteps + 1);
  SDL_Vertex v[kRim + 1];
  int idx[kRim * 3];
  v[0] = {{r.x + r.w / 2, r.y + r.h / 2}, c, {0, 0}};
  const float cxs[4] = {r.x + r.w - radius, r.x + radius, r.x + radius, r.x + r.w - radius};
  const float cys[4] = {r.y + r.h - radius, r.y + r.h - radius, r.y + radius, r.y + radius};
  int n = 0;
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kCornerSteps; ++s) {
      float a = (corner * 90.0f + 90.0f * s / kCornerSteps) * 3.14159265f / 180.0f;
      v[++n] = {{cxs[corner] + radius * std::cos(a), cys[corner] + radius * std::sin(a)}, c, {0, 0}};
    }
  }
  for (int i = 1; i <= n; ++i) {
    idx[(i - 1) * 3] = 0;
    idx[(i - 1) * 3 + 1] = i;
    idx[(i - 1) * 3 + 2] = i == n ? 1 : i + 1;
  }
  geometry(v, n + 1, idx, n * 3);
}

void SceneDrawer::record(const Engine& engine) {
  ++frame_;
  evictUnused();
  recorded_.clear();
  recorded_.width = engine.screenWidth;
  recorded_.height = engine.screenHeight;
  Color bg{0.53f, 0.81f, 0.92f, 1};
  if (Camera* cam = engine.mainCamera()) bg = cam->background;
  Command clear;
  clear.op = Command::Op::Clear;
  clear.color = sdlColor(bg);
  clear.color.a = 255;
  recorded_.commands.push_back(clear);
  drawWorld(engine);
  drawUI(engine);
}

bool SceneDrawer::covers(const Command& c) const {
  // copy() records every unturned picture as a plain Copy, so a CopyEx is always turned or flipped.
  return c.op == Command::Op::Copy && c.opaque && c.dst.x <= 0 && c.dst.y <= 0 && c.dst.x + c.dst.w >= recorded_.width && c.dst.y + c.dst.h >= recorded_.height;
}

void SceneDrawer::play() {
  using Op = Command::Op;
  SDL_Texture* previous = nullptr;
  bool layered = false;
  const auto& list = recorded_.commands;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Command& c = list[i];
    switch (c.op) {
      case Op::Clear:
        // An opaque picture over the whole screen next hides the clear colour anyway.
        if (i + 1 < list.size() && covers(list[i + 1])) break;
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderClear(renderer_);
        break;
      case Op::Copy:
      case Op::CopyEx:
        SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.tex, c.color.a);
        // Blending a picture with no see-through pixel gives the picture itself, at more cost.
        SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (c.op == Op::Copy) SDL_RenderCopyF(renderer_, c.tex, c.src.w > 0 ? &c.src : nullptr, &c.dst);
        else SDL_RenderCopyExF(renderer_, c.tex, nullptr, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
        break;
      case Op::Geometry:
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, recorded_.vertices.data() + c.firstVertex, c.vertices,
                           recorded_.indices.data() + c.firstIndex, c.indices);
        break;
      case Op::FillRect:
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(renderer_, &c.dst);
        break;
      case Op::BeginLayer: {
        // One layer texture serves every line; it grows in steps to the largest box asked of it.
        int W = static_cast<int>(c.dst.w), H = static_cast<int>(c.dst.h);
        if (!lineTarget_ || lineTargetW_ < W || lineTargetH_ < H) {
          if (lineTarget_) SDL_DestroyTexture(lineTarget_);
          lineTargetW_ = std::max(lineTargetW_, (W + 63) / 64 * 64);
          lineTargetH_ = std::max(lineTargetH_, (H + 63) / 64 * 64);
          lineTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, lineTargetW_,
                                          lineTargetH_);
          if (lineTarget_) SDL_SetTextureBlendMode(lineTarget_, SDL_BLENDMODE_BLEND);
          else lineTargetW_ = lineTargetH_ = 0;
        }
        previous = SDL_GetRenderTarget(renderer_);
        layered = lineTarget_ && SDL_SetRenderTarget(renderer_, lineTarget_) == 0;
        if (layered) {
          SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
          SDL_RenderClear(renderer_);
        }
        break;
      }
      case Op::EndLayer:
        if (layered) {
          SDL_SetRenderTarget(renderer_, previous);
          SDL_SetTextureAlphaMod(lineTarget_, c.color.a);
          SDL_Rect src{0, 0, static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)};
          SDL_RenderCopyF(renderer_, lineTarget_, &src, &c.dst);
        }
        layered = false;
        break;
    }
  }
}

void SceneDrawer::draw(const Engine& engine) { drawIfChanged(engine, true); }

bool SceneDrawer::drawIfChanged(const Engine& engine, bool force) {
  record(engine);
  // Nothing is on screen yet while shown_ is empty: a recorded frame always starts with its clear.
  if (!force && recorded_ == shown_) return false;
  play();
  std::swap(shown_, recorded_);
  return true;
}

void SceneDrawer::drawWorld(const Engine& engine) {
  enum Kind { kSprite, kLine, kParticles };
  struct Item {
    int order;
    Kind kind;
    GameObject* o;
  };
  std::vector<Item> items;
  for (GameObject* o : engine.liveObjects()) {
    if (engine.isUI(*o) || !o->activeInHierarchy()) continue;
    if (auto* s = o->getComponent<SpriteRenderer>()) items.push_back({s->sortingOrder, kSprite, o});
    if (auto* l = o->getComponent<LineRenderer>()) items.push_back({l->sortingOrder, kLine, o});
    if (auto* p = o->getComponent<ParticleRenderer>()) items.push_back({p->sortingOrder, kParticles, o});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  for (const Item& it : items) {
    GameObject& o = *it.o;
    if (it.kind == kLine) {
      drawLine(engine, o);
    } else if (it.kind == kParticles) {
      drawParticles(engine, o);
    } else {
      auto* s = o.getComponent<SpriteRenderer>();
      auto center = engine.worldToScreen(o.position);
      float ppu = engine.pixelsPerUnitAt(o.position);
      if (!center || ppu <= 0) continue;
      float w = s->size.x * o.scale.x * ppu, h = s->size.y * o.scale.y * ppu;
      if (const Picture* p = picture(engine, s->sprite, std::abs(w), std::abs(h))) {
        SDL_FRect dst{center->x - w / 2, center->y - h / 2, w, h};
        copy(p->tex, p->id, dst, sdlColor(s->color), true, -o.rotation.z, s->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
             p->opaque);
      }
    }
  }
}

void SceneDrawer::drawLine(const Engine& engine, const GameObject& o) {
  auto* l = o.getComponent<LineRenderer>();
  if (!l || l->points.empty()) return;
  std::size_t n = l->points.size();
  std::vector<SDL_FPoint> pts;
  float radius = 0;
  for (auto& p : l->points) {
    auto s = engine.worldToScreen(p);
    if (!s) return;
    pts.push_back({s->x, s->y});
    radius = l->width * engine.pixelsPerUnitAt(p) / 2;
  }
  // The line is drawn opaque into its own layer, then laid over the scene with its alpha, so the
  // overlapping joints do not show darker. The layer covers only the line's box on the screen.
  float x0 = recorded_.width, y0 = recorded_.height, x1 = 0, y1 = 0;
  for (const SDL_FPoint& q : pts) {
    x0 = std::min(x0, q.x - radius - 1), y0 = std::min(y0, q.y - radius - 1);
    x1 = std::max(x1, q.x + radius + 1), y1 = std::max(y1, q.y + radius + 1);
  }
  x0 = std::floor(std::max(x0, 0.0f)), y0 = std::floor(std::max(y0, 0.0f));
  x1 = std::ceil(std::min(x1, static_cast<float>(recorded_.width)));
  y1 = std::ceil(std::min(y1, static_cast<float>(recorded_.height)));
  if (x1 <= x0 || y1 <= y0) return;
  for (SDL_FPoint& q : pts) q.x -= x0, q.y -= y0;
  lineTargetUsed_ = frame_;
  Command begin;
  begin.op = Command::Op::BeginLayer;
  begin.dst = {x0, y0, x1 - x0, y1 - y0};
  recorded_.commands.push_back(begin);
  auto colorAt = [&](std::size_t i) {
    float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
    Color c{l->startColor.r + (l->endColor.r - l->startColor.r) * t, l->startColor.g + (l->endColor.g - l->startColor.g) * t,
            l->startColor.b + (l->endColor.b - l->startColor.b) * t, 1.0f};
    return sdlColor(c);
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    float dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) continue;
    float nx = -dy / len * radius, ny = dx / len * radius;
    SDL_Color a = colorAt(i), b = colorAt(i + 1);
    SDL_Vertex v[4] = {{{pts[i].x + nx, pts[i].y + ny}, a, {0, 0}},
                       {{pts[i].x - nx, pts[i].y - ny}, a, {0, 0}},
                       {{pts[i + 1].x - nx, pts[i + 1].y - ny}, b, {0, 0}},
                       {{pts[i + 1].x + nx, pts[i + 1].y + ny}, b, {0, 0}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    geometry(v, 4, idx, 6);
  }
  for (std::size_t i = 0; i < n; ++i) fillCircle(pts[i].x, pts[i].y, radius, colorAt(i));
  Command end;
  end.op = Command::Op::EndLayer;
  end.dst = begin.dst;
  end.color.a = byte((l->startColor.a + l->endColor.a) / 2);
  recorded_.commands.push_back(end);
}

void SceneDrawer::drawParticles(const Engine& engine, const GameObject& o) {
  auto* pr = o.getComponent<ParticleRenderer>();
  const Picture* spark = picture(engine, "Spark", 64, 64);
  for (const Particle& p : pr->particles) {
    auto s = engine.worldToScreen(p.position);
    float ppu = engine.pixelsPerUnitAt(p.position);
    if (!s || ppu <= 0) continue;
    float fade = std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
    float size = p.size * ppu;
    if (spark) {
      SDL_FRect dst{s->x - size / 2, s->y - size / 2, size, size};
      SDL_Color mod = sdlColor(p.color);
      mod.a = byte(p.color.a * fade);
      copy(spark->tex, spark->id, dst, mod);
    } else {
      Color c = p.color;
      c.a *= fade;
      fillCircle(s->x, s->y, size / 2, sdlColor(c));
    }
  }
}

void SceneDrawer::drawUI(const Engine& engine) {
  for (GameObject* o : engine.uiDrawOrder()) {
    ScreenRect r = engine.screenRectOf(*o);
    if (r.x > engine.screenWidth || r.y > engine.screenHeight || r.x + r.w < 0 || r.y + r.h < 0) continue;
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    if (auto* img = o->getComponent<UIImage>()) {
      if (img->sprite.empty()) {
        if (img->color.a > 0) fillRoundRect(dst, img->cornerRadius * engine.canvasScale(), img->color);
      } else if (const Picture* p = picture(engine, img->sprite, std::abs(r.w), std::abs(r.h))) {
        SDL_FRect box = dst;
        if (img->preserveAspect) {
          float tw = std::max(1, p->w), th = std::max(1, p->h);
          float k = std::min(r.w / tw, r.h / th);
          box = {r.x + (r.w - tw * k) / 2, r.y + (r.h - th * k) / 2, tw * k, th * k};
        }
        copy(p->tex, p->id, box, sdlColor(img->color), false, 0, 0, p->opaque);
      }
    }
    if (o->getComponent<UIText>()) drawText(engine, *o, dst);
  }
}

void SceneDrawer::drawText(const Engine& engine, const GameObject& o, const SDL_FRect& r) {
  auto* t = o.getComponent<UIText>();
  auto* field = o.getComponent<UITextField>();
  bool caret = field && field->focused && (engine.frameCount / 30) % 2 == 0;
  if (t->text.empty()) {
    if (caret) drawCaret(t->color, r.x + (t->align == TextAlign::Left ? 0 : r.w / 2), r.y + r.h * 0.2f, r.h * 0.6f);
    return;
  }
  std::string fontFile = engine.resources.fontPath(std::string(fontFileFor(languageFromLocale(engine.systemLanguage))));
  if (fontFile.empty()) fontFile = engine.resources.fontPath(kFontFile);
  int px = std::max(6, static_cast<int>(t->fontSize * engine.canvasScale()));
  TTF_Font* f = font(fontFile, px);
  if (!f) return;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, t->text.c_str(), &w, &h);
  // Too wide for one line: wrap it when the box has room for two lines, else shrink it to fit.
  int wrap = 0;
  if (t->text.find('\n') != std::string::npos) wrap = static_cast<int>(std::max(1.0f, r.w));
  else if (w > r.w && r.w > 0) {
    if (r.h >= 2.2f * TTF_FontLineSkip(f))
      wrap = static_cast<int>(r.w);
    else
      px = std::max(6, static_cast<int>(px * r.w / w));
  }
  const TextTex* tex = textTexture(fontFile, t->text, px, false, wrap);
  if (!tex->tex) return;
  w = tex->w;
  h = tex->h;
  float x = r.x + (r.w - w) / 2;
  if (t->align == TextAlign::Left) x = r.x;
  if (t->align == TextAlign::Right) x = r.x + r.w - w;
  float y = r.y + (r.h - h) / 2;
  if (t->outline) {
    const TextTex* out = textTexture(fontFile, t->text, px, true, wrap);
    if (out->tex) {
      int ow = out->w, oh = out->h;
      SDL_FRect od{x - (ow - w) / 2.0f, y - (oh - h) / 2.0f, static_cast<float>(ow), static_cast<float>(oh)};
      copy(out->tex, out->id, od, sdlColor(Color{0.1f, 0.1f, 0.2f, t->color.a * 0.85f}));
    }
  }
  SDL_FRect d{x, y, static_cast<float>(w), static_cast<float>(h)};
  copy(tex->tex, tex->id, d, sdlColor(t->color));
  if (caret) {
    float line = static_cast<float>(TTF_FontLineSkip(f));
    drawCaret(t->color, std::min(x + w + 2, r.x + r.w - 2), y + h - line, line);
  }
}

void SceneDrawer::drawCaret(Color c, float x, float y, float height) {
  fillRect({x, y, 3, height},
           {static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255), 255});
}

}  // namespace tw
