// Painting a scene with SDL: world sprites, lines and particles through the main camera, then the UI canvas,
// recorded as a list of commands and played into the renderer, where it changed.
#include "platform/sdl/draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "rules/files.h"
#include "rules/wording.h"

namespace tw {

namespace {
constexpr const char* kFontFile = "TrottawaySans.otf";

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color sdlColor(const Color& c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

constexpr long kKeepUnusedFrames = 120;  // a picture or text not drawn for this many frames is dropped
constexpr std::size_t kMaxTexts = 600;
constexpr std::size_t kMaxTextSizes = 4096;  // text sizes kept; past that the list starts again
constexpr long kSlowRasterPixels = 500'000;  // a quick first frame leaves out SVG pictures this large
// A cached rasterisation is reused for a box up to this much smaller, so a picture that grows and shrinks
// in an animation is not rasterised anew at every size.
constexpr float kReuseSlack = 1.25f;

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A picture's or font's bytes in one read (a stream copy goes byte by byte, which in a browser costs
// milliseconds for a font).
std::optional<std::string> readText(const std::string& path) { return readWholeFile(path).text; }

// A picture file that is not an SVG: a PNG is read whole and decoded from memory, as IMG_Load would find it to
// be one and decode it, without trying each kind of file in turn over many small reads; anything else goes to
// IMG_Load.
SDL_Surface* loadImage(const std::string& path) {
  if (endsWith(path, ".png")) {
    if (auto bytes = readText(path)) {
      SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
      SDL_Surface* s = rw && IMG_isPNG(rw) ? IMG_LoadPNG_RW(rw) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (s) return s;
    }
  }
  return IMG_Load(path.c_str());
}

}  // namespace

void initSdlMedia() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
}

bool SceneDrawer::Command::operator==(const Command& o) const {
  return op == o.op && texId == o.texId && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
         src.h == o.src.h && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         color.a == o.color.a && dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
         angle == o.angle && flip == o.flip && opaque == o.opaque && firstVertex == o.firstVertex &&
         vertices == o.vertices && firstIndex == o.firstIndex && indices == o.indices;
}

bool SceneDrawer::Frame::operator==(const Frame& o) const {
  // Vertices hold plain floats and bytes, so equal bits mean an equal picture.
  return width == o.width && height == o.height && commands == o.commands && indices == o.indices &&
         vertices.size() == o.vertices.size() &&
         (vertices.empty() ||
          std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void SceneDrawer::Frame::clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : renderer_(renderer) { initSdlMedia(); }

SceneDrawer::~SceneDrawer() {
  started_.clear();  // waits for pictures still being made
  waitForKeptPictures();
  for (auto& [k, list] : pictures_)
    for (auto& p : list)
      if (p.tex) SDL_DestroyTexture(p.tex);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [file, face] : faces_)
    if (face.font) TTF_CloseFont(face.font);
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
  Raster raster;
  if (svg) raster = rasterise(path, tw, th);
  else raster.surface = loadImage(path);
  // Left for the next frame: nothing is remembered, so the next frame makes it.
  if (raster.later) {
    leftOut_ = true;
    return nullptr;
  }
  Picture p;
  p.reqW = tw;
  p.reqH = th;
  p.lastUsed = frame_;
  if (raster.texture) {
    p.tex = std::exchange(raster.texture, nullptr);
    SDL_QueryTexture(p.tex, nullptr, nullptr, &p.w, &p.h);
    SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
  } else if (SDL_Surface* surf = raster.surface) {
    p.tex = SDL_CreateTextureFromSurface(renderer_, surf);
    p.opaque = raster.opaque ? *raster.opaque : opaqueSurface(surf);
    p.w = surf->w;
    p.h = surf->h;
    if (p.tex) SDL_SetTextureBlendMode(p.tex, SDL_BLENDMODE_BLEND);
    // The file is written beside the frames that follow: a start need not wait for it.
    if (!raster.keepFile.empty()) keepLater(std::move(raster));
  }
  // A picture that cannot be loaded is remembered too, so it is not tried again every frame.
  p.id = nextId_++;
  list.push_back(p);
  return list.back().tex ? &list.back() : nullptr;
}

Raster SceneDrawer::rasterise(const std::string& path, int w, int h) {
  const std::string ask = path + "|" + std::to_string(w) + "x" + std::to_string(h);
  if (auto started = started_.find(ask); started != started_.end()) {
    Raster r = started->second.get();
    started_.erase(started);
    return r;
  }
  if (pictureArriving_ && pictureArriving_(path)) {
    Raster later;
    later.later = true;
    return later;
  }
  if (quickFirstFrame_ && frame_ == 1 && static_cast<long>(w) * h >= kSlowRasterPixels) {
    // Made on a thread of its own while the quick frame is drawn and shown; the next frame takes it.
    if (kDrawingThreads && !svgRasteriser_)
      started_.emplace(ask, std::async(std::launch::async, [this, path, w, h] { return makeRaster(path, w, h); }));
    Raster later;
    later.later = true;
    return later;
  }
  if (svgTextureMaker_ && pictureFolder_.empty()) {
    Raster made;
    made.texture = svgTextureMaker_(renderer_, path, w, h);
    if (made.texture) return made;
  }
  return makeRaster(path, w, h);
}

Raster SceneDrawer::makeRaster(const std::string& path, int w, int h) const {
  std::string key, file;
  if (!pictureFolder_.empty()) {
    key = keptPictureKey(path, w, h);
    file = keptPictureFile(pictureFolder_, key);
    if (Raster kept = readKeptPicture(file, key, w, h); kept.surface) return kept;
  }
  Raster r;
  if (svgRasteriser_) r.surface = svgRasteriser_(path, w, h);
  if (!r.surface) {
    if (auto text = readText(path)) {
      // The large pictures go to librsvg where it is installed; the others stay with SDL_image as before.
      if (static_cast<long>(w) * h >= kSlowRasterPixels) r.surface = rasteriseSvgFast(*text, w, h);
      if (!r.surface) r.surface = rasteriseSvg(*text, w, h);
    }
  }
  if (!r.surface) return r;
  r.opaque = opaqueSurface(r.surface);
  // Only large pictures are worth a file: the small ones rasterise faster than they read.
  if (!pictureFolder_.empty() && r.surface->w * r.surface->h >= 256 * 256) {
    r.keepKey = std::move(key);
    r.keepFile = std::move(file);
  }
  return r;
}

void SceneDrawer::keepLater(Raster raster) {
  if (!kDrawingThreads) {
    keepPicture(pictureFolder_, raster.keepFile, raster.keepKey, raster.surface, raster.opaque.value_or(false));
    return;
  }
  writers_.emplace_back([folder = pictureFolder_, r = std::move(raster)] {
    keepPicture(folder, r.keepFile, r.keepKey, r.surface, r.opaque.value_or(false));
  });
}

void SceneDrawer::waitForKeptPictures() {
  for (auto& t : writers_) t.join();
  writers_.clear();
}

TTF_Font* SceneDrawer::font(const std::string& file, int px) {
  auto it = faces_.find(file);
  if (it == faces_.end()) {
    // The face opens from the file's bytes in memory: FreeType reads a face in many small pieces, which from a
    // file (in a browser, each a call into the page's file system) cost far more.
    it = faces_.emplace(file, Face{}).first;
    Face& face = it->second;
    if (!file.empty()) face.bytes = readText(file).value_or(std::string());
    if (!face.bytes.empty())
      face.font = TTF_OpenFontRW(SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size())), 1, px);
    face.px = px;
  }
  Face& face = it->second;
  if (face.font && face.px != px) {
    if (TTF_SetFontSize(face.font, px) != 0) return nullptr;
    face.px = px;
  }
  return face.font;
}

std::optional<std::pair<int, int>> SceneDrawer::textSize(const std::string& file, int px, const std::string& text) {
  if (const auto* kept = keptTextSize(file, px, text)) return *kept;
  TTF_Font* f = font(file, px);
  if (!f) return std::nullopt;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, text.c_str(), &w, &h);
  keepTextSize(file, px, text, {w, h});
  return std::make_pair(w, h);
}

const std::pair<int, int>* SceneDrawer::keptTextSize(const std::string& file, int px, const std::string& text) const {
  auto it = textSizes_.find(std::make_tuple(file, px, text));
  return it == textSizes_.end() ? nullptr : &it->second;
}

void SceneDrawer::keepTextSize(const std::string& file, int px, const std::string& text, std::pair<int, int> size) {
  // Bounded: a text field measures every piece of what is typed into it.
  if (textSizes_.size() >= kMaxTextSizes) textSizes_.clear();
  textSizes_[std::make_tuple(file, px, text)] = size;
}

std::optional<int> SceneDrawer::lineSkip(const std::string& file, int px) {
  auto key = std::make_pair(file, px);
  if (auto it = lineSkips_.find(key); it != lineSkips_.end()) return it->second;
  TTF_Font* f = font(file, px);
  if (!f) return std::nullopt;
  return lineSkips_.emplace(std::move(key), TTF_FontLineSkip(f)).first->second;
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
  leftOut_ = false;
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
  return c.op == Command::Op::Copy && c.opaque && c.dst.x <= 0 && c.dst.y <= 0 &&
         c.dst.x + c.dst.w >= recorded_.width && c.dst.y + c.dst.h >= recorded_.height;
}

SDL_Rect SceneDrawer::reach(const Frame& f, const Command& c) const {
  using Op = Command::Op;
  float x0 = 0, y0 = 0, x1 = static_cast<float>(f.width), y1 = static_cast<float>(f.height);
  switch (c.op) {
    case Op::Clear: break;
    case Op::BeginLayer: return {0, 0, 0, 0};  // its commands show where EndLayer puts the layer
    case Op::Geometry: {
      x0 = y0 = 1e9f;
      x1 = y1 = -1e9f;
      for (int k = 0; k < c.vertices; ++k) {
        const SDL_FPoint p = f.vertices[static_cast<std::size_t>(c.firstVertex + k)].position;
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      break;
    }
    default: {
      x0 = std::min(c.dst.x, c.dst.x + c.dst.w), x1 = std::max(c.dst.x, c.dst.x + c.dst.w);
      y0 = std::min(c.dst.y, c.dst.y + c.dst.h), y1 = std::max(c.dst.y, c.dst.y + c.dst.h);
      if (c.op == Op::CopyEx) {  // turned: its bounding circle
        float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::hypot(x1 - x0, y1 - y0) / 2;
        x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
      }
    }
  }
  if (x1 < x0 || y1 < y0) return {0, 0, 0, 0};
  const int left = static_cast<int>(std::floor(x0)) - 2, top = static_cast<int>(std::floor(y0)) - 2;
  return {left, top, static_cast<int>(std::ceil(x1)) + 2 - left, static_cast<int>(std::ceil(y1)) + 2 - top};
}

bool SceneDrawer::texelForPixel(const Command& c) const {
  int w = c.src.w, h = c.src.h;
  if (w <= 0 && SDL_QueryTexture(c.tex, nullptr, nullptr, &w, &h) != 0) return false;
  return c.dst.w == static_cast<float>(w) && c.dst.h == static_cast<float>(h);
}

std::optional<SDL_Rect> SceneDrawer::changedArea() const {
  using Op = Command::Op;
  const Frame &now = recorded_, &was = shown_;
  if (was.commands.empty() || now.width != was.width || now.height != was.height ||
      now.commands.size() != was.commands.size())
    return std::nullopt;
  SDL_Rect box{0, 0, 0, 0};
  auto add = [&](const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (box.w <= 0) box = r;
    else SDL_UnionRect(&box, &r, &box);
  };
  auto sameShape = [&](const Command& a, const Command& b) {
    if (!(a == b)) return false;
    if (a.op != Op::Geometry) return true;
    return std::memcmp(now.vertices.data() + a.firstVertex, was.vertices.data() + b.firstVertex,
                       static_cast<std::size_t>(a.vertices) * sizeof(SDL_Vertex)) == 0 &&
           std::equal(now.indices.begin() + a.firstIndex, now.indices.begin() + a.firstIndex + a.indices,
                      was.indices.begin() + b.firstIndex);
  };
  bool inLayer = false, layerChanged = false;
  for (std::size_t i = 0; i < now.commands.size(); ++i) {
    const Command &a = now.commands[i], &b = was.commands[i];
    const bool same = sameShape(a, b);
    if (a.op != b.op || (a.op == Op::Clear && !same)) return std::nullopt;
    if (a.op == Op::BeginLayer) {
      inLayer = true;
      layerChanged = !same;
    } else if (a.op == Op::EndLayer) {
      if (!same || layerChanged) add(reach(now, a)), add(reach(was, b));
      inLayer = false;
    } else if (inLayer) {
      layerChanged = layerChanged || !same;
    } else if (!same) {
      add(reach(now, a));
      add(reach(was, b));
    }
  }
  // A scaled or turned picture comes out a little differently when a clip cuts it (its texels are picked anew
  // from the clip's edge): one the box reaches into is drawn whole, which may take in more such pictures.
  for (bool grew = box.w > 0; grew;) {
    grew = false;
    for (const Command& c : now.commands) {
      if (c.op != Op::CopyEx && !(c.op == Op::Copy && !texelForPixel(c))) continue;
      const SDL_Rect r = reach(now, c);
      SDL_Rect both{};
      if (!SDL_IntersectRect(&r, &box, &both) || (both.w == r.w && both.h == r.h)) continue;
      SDL_UnionRect(&box, &r, &box);
      grew = true;
    }
  }
  const SDL_Rect screen{0, 0, now.width, now.height};
  SDL_Rect clipped{0, 0, 0, 0};
  if (box.w > 0 && !SDL_IntersectRect(&box, &screen, &clipped)) clipped = {0, 0, 0, 0};
  // Past half the screen a whole frame costs about as much, with no clipping to work out.
  if (static_cast<long>(clipped.w) * clipped.h * 2 > static_cast<long>(now.width) * now.height) return std::nullopt;
  return clipped;
}

void SceneDrawer::play(const SDL_Rect* clip) {
  using Op = Command::Op;
  SDL_Texture* previous = nullptr;
  bool layered = false, insideLayer = false;  // layered: drawing into the layer texture
  const auto& list = recorded_.commands;
  if (clip) SDL_RenderSetClipRect(renderer_, clip);
  // With a clip, what lies wholly outside it is not drawn at all (a layer as a whole, by where it goes).
  auto outside = [&](const Command& c) {
    if (!clip) return false;
    const SDL_Rect r = reach(recorded_, c);
    return !SDL_HasIntersection(&r, clip);
  };
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Command& c = list[i];
    if (c.op == Op::BeginLayer && clip) {
      std::size_t end = i;
      while (end < list.size() && list[end].op != Op::EndLayer) ++end;
      if (end < list.size() && outside(list[end])) {
        i = end;
        continue;
      }
    } else if (c.op != Op::Clear && c.op != Op::EndLayer && !insideLayer && outside(c)) {
      continue;
    }
    if (c.op == Op::BeginLayer || c.op == Op::EndLayer) insideLayer = c.op == Op::BeginLayer;
    switch (c.op) {
      case Op::Clear:
        // An opaque picture over the whole screen next hides the clear colour anyway.
        if (i + 1 < list.size() && covers(list[i + 1])) break;
        SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
        if (clip) {  // a clear ignores the clip
          SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
          SDL_RenderFillRect(renderer_, clip);
        } else {
          SDL_RenderClear(renderer_);
        }
        break;
      case Op::Copy:
      case Op::CopyEx:
        SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(c.tex, c.color.a);
        // Blending a picture with no see-through pixel gives the picture itself, at more cost.
        SDL_SetTextureBlendMode(c.tex, c.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (c.op == Op::Copy) SDL_RenderCopyF(renderer_, c.tex, c.src.w > 0 ? &c.src : nullptr, &c.dst);
        else
          SDL_RenderCopyExF(renderer_, c.tex, nullptr, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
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
  if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneDrawer::draw(const Engine& engine) { drawIfChanged(engine, true); }

bool SceneDrawer::drawIfChanged(const Engine& engine, bool force) {
  record(engine);
  // Nothing is on screen yet while shown_ is empty: a recorded frame always starts with its clear.
  if (!force && recorded_ == shown_) return false;
  std::optional<SDL_Rect> changed = !force && partialRedraw_ ? changedArea() : std::nullopt;
  const bool seen = !changed || changed->w > 0;
  if (seen) play(changed ? &*changed : nullptr);
  std::swap(shown_, recorded_);
  return seen;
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
    if (BackendAccess::isUI(engine, *o) || !o->activeInHierarchy()) continue;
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
      float ppu = BackendAccess::pixelsPerUnitAt(engine, o.position);
      if (!center || ppu <= 0) continue;
      float w = s->size.x * o.scale.x * ppu, h = s->size.y * o.scale.y * ppu;
      if (const Picture* p = picture(engine, s->sprite, std::abs(w), std::abs(h))) {
        SDL_FRect dst{center->x - w / 2, center->y - h / 2, w, h};
        copy(p->tex, p->id, dst, sdlColor(s->color), true, -o.rotation.z,
             s->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE, p->opaque);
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
    radius = l->width * BackendAccess::pixelsPerUnitAt(engine, p) / 2;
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
    Color c{l->startColor.r + (l->endColor.r - l->startColor.r) * t,
            l->startColor.g + (l->endColor.g - l->startColor.g) * t,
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
  if (!pr) return;
  const Picture* spark = pr->sprite.empty() ? nullptr : picture(engine, pr->sprite, 64, 64);
  for (const Particle& p : pr->particles) {
    auto s = engine.worldToScreen(p.position);
    float ppu = BackendAccess::pixelsPerUnitAt(engine, p.position);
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
  for (const Engine::UIPlacement& placed : BackendAccess::uiLayout(engine)) {
    GameObject* o = placed.object;
    const ScreenRect& r = placed.rect;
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
  if (field) {
    drawFieldText(engine, *t, *field, r);
    return;
  }
  if (t->text.empty()) return;
  std::string fontFile = engine.resources.fontPath(std::string(fontFileFor(languageFromLocale(engine.systemLanguage))));
  if (fontFile.empty()) fontFile = engine.resources.fontPath(kFontFile);
  int px = std::max(6, static_cast<int>(t->fontSize * engine.canvasScale()));
  int wrap = 0;
  const TextTex* tex = nullptr;
  if (t->text.find('\n') != std::string::npos) {
    wrap = static_cast<int>(std::max(1.0f, r.w));
  } else {
    // The text's width on one line. Not known yet: the text is drawn on one line, which is most often what
    // shows, and that drawing's width is the measure (TTF_SizeUTF8's): measuring first would read every glyph
    // twice.
    int lineW = 0;
    if (const auto* kept = keptTextSize(fontFile, px, t->text)) {
      lineW = kept->first;
    } else {
      tex = textTexture(fontFile, t->text, px, false, 0);
      if (!tex->tex) return;
      lineW = tex->w;
      keepTextSize(fontFile, px, t->text, {tex->w, tex->h});
    }
    // Too wide for one line: wrap it when the box has room for two lines, else shrink it to fit. The drawing on
    // one line goes unused, and is dropped with the other unused texts.
    if (lineW > r.w && r.w > 0) {
      if (r.h >= 2.2f * lineSkip(fontFile, px).value_or(0)) wrap = static_cast<int>(r.w);
      else px = std::max(6, static_cast<int>(px * r.w / lineW));
      tex = nullptr;
    }
  }
  if (!tex) tex = textTexture(fontFile, t->text, px, false, wrap);
  if (!tex->tex) return;
  const int w = tex->w, h = tex->h;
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
}

// A text field keeps its size of type: its text wraps inside the box, and when the lines are more than the
// box holds it shows the last ones, where the caret is.
void SceneDrawer::drawFieldText(const Engine& engine, const UIText& text, const UITextField& field,
                                const SDL_FRect& r) {
  const UIText* t = &text;
  const bool caret = field.focused && (engine.frameCount / 30) % 2 == 0;
  std::string fontFile = engine.resources.fontPath(std::string(fontFileFor(languageFromLocale(engine.systemLanguage))));
  if (fontFile.empty()) fontFile = engine.resources.fontPath(kFontFile);
  const int px = std::max(6, static_cast<int>(t->fontSize * engine.canvasScale()));
  const std::optional<int> lineHeight = lineSkip(fontFile, px);
  if (!lineHeight) return;
  auto measure = [&](std::string_view piece) {
    return static_cast<float>(textSize(fontFile, px, std::string(piece)).value_or(std::make_pair(0, 0)).first);
  };
  constexpr float kCaretWidth = 3;
  const float pad = std::min(r.w * 0.1f, static_cast<float>(px) * 0.4f);  // at the left and right edges
  const std::vector<std::string> lines = wrapFieldText(t->text, std::max(1.0f, r.w - 2 * pad - 2 * kCaretWidth),
                                                       measure);
  const float skip = static_cast<float>(*lineHeight);
  const std::size_t fit = std::max<std::size_t>(1, static_cast<std::size_t>((r.h - 4) / skip));
  const std::size_t first = lines.size() > fit ? lines.size() - fit : 0;
  float y = r.y + (r.h - static_cast<float>(lines.size() - first) * skip) / 2;
  const float room = std::max(1.0f, r.w - 2 * pad - 2 * kCaretWidth);
  for (std::size_t i = first; i < lines.size(); ++i, y += skip) {
    std::string line = lines[i];
    // Lines scrolled out above: the top line shown starts with "..." (keeping its end, which the next line
    // follows), so a long label shows that more comes before.
    if (i == first && first > 0) {
      std::size_t cut = 0;
      while (cut < line.size() && measure("..." + line.substr(cut)) > room) {
        ++cut;
        while (cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) ++cut;
      }
      line = "..." + line.substr(cut);
    }
    const float w = line.empty() ? 0 : measure(line);
    float x = r.x + (r.w - w) / 2;
    if (t->align == TextAlign::Left) x = r.x + pad;
    if (t->align == TextAlign::Right) x = r.x + r.w - pad - kCaretWidth - w;
    if (!line.empty()) {
      const TextTex* tex = textTexture(fontFile, line, px, false, 0);
      if (tex->tex) {
        SDL_FRect d{x, y, static_cast<float>(tex->w), static_cast<float>(tex->h)};
        copy(tex->tex, tex->id, d, sdlColor(t->color));
      }
    }
    if (caret && i + 1 == lines.size())
      drawCaret(t->color, std::min(x + w + 1, r.x + r.w - pad - kCaretWidth), y, skip);
  }
}

void SceneDrawer::drawCaret(Color c, float x, float y, float height) {
  fillRect({x, y, 3, height},
           {static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255), 255});
}

}  // namespace tw
