// Scene drawing with SDL: world sprites, lines and particles through the main camera, then the UI canvas.
#include "platform/sdl/draw.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine.h"

namespace tw {

namespace {
constexpr const char* kFontFile = "TrottawaySans.otf";

Uint8 byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
SDL_Color sdlColor(const Color& c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

int sizeBucket(int px) {
  int b = 32;
  while (b < px && b < 2048) b *= 2;
  return b;
}

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void tint(SDL_Texture* t, const Color& c, float alphaScale = 1.0f) {
  SDL_SetTextureColorMod(t, byte(c.r), byte(c.g), byte(c.b));
  SDL_SetTextureAlphaMod(t, byte(c.a * alphaScale));
}
}  // namespace

void initSdlMedia() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
}

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : renderer_(renderer) { initSdlMedia(); }

SceneDrawer::~SceneDrawer() {
  for (auto& [k, t] : pictures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [k, t] : texts_)
    if (t.tex) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (lineTarget_) SDL_DestroyTexture(lineTarget_);
}

SDL_Texture* SceneDrawer::picture(const Engine& engine, const std::string& name, int wantPixels) {
  std::string path = engine.resources.picturePath(name);
  if (path.empty()) return nullptr;
  bool svg = endsWith(path, ".svg");
  int bucket = svg ? sizeBucket(wantPixels) : 0;
  auto key = std::make_pair(path, bucket);
  if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
  SDL_Surface* surf = nullptr;
  if (svg) {
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
      surf = IMG_LoadSizedSVG_RW(rw, bucket, 0);
      SDL_RWclose(rw);
    }
  } else {
    surf = IMG_Load(path.c_str());
  }
  SDL_Texture* tex = nullptr;
  if (surf) {
    tex = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  pictures_[key] = tex;
  return tex;
}

TTF_Font* SceneDrawer::font(const std::string& file, int px) {
  auto key = std::make_pair(file, px);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), px);
  fonts_[key] = f;
  return f;
}

SDL_Texture* SceneDrawer::textTexture(const std::string& fontFile, const std::string& text, int px, bool outline,
                                      int wrap, int& w, int& h) {
  TextKey key{fontFile, text, px, outline, wrap};
  if (auto it = texts_.find(key); it != texts_.end()) {
    w = it->second.w;
    h = it->second.h;
    return it->second.tex;
  }
  if (texts_.size() > 600) {
    for (auto& [k, t] : texts_)
      if (t.tex) SDL_DestroyTexture(t.tex);
    texts_.clear();
  }
  TTF_Font* f = font(fontFile, px);
  SDL_Texture* tex = nullptr;
  w = h = 0;
  if (f && !text.empty()) {
    TTF_SetFontOutline(f, outline ? std::max(1, px / 12) : 0);
    TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (s) {
      tex = SDL_CreateTextureFromSurface(renderer_, s);
      w = s->w;
      h = s->h;
      SDL_FreeSurface(s);
    }
    TTF_SetFontOutline(f, 0);
  }
  texts_[key] = {tex, w, h};
  return tex;
}

void SceneDrawer::fillCircle(float cx, float cy, float radius, SDL_Color c) {
  constexpr int kSegments = 20;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{cx, cy}, c, {0, 0}});
  for (int i = 0; i <= kSegments; ++i) {
    float a = 2.0f * 3.14159265f * i / kSegments;
    v.push_back({{cx + radius * std::cos(a), cy + radius * std::sin(a)}, c, {0, 0}});
    if (i > 0) idx.insert(idx.end(), {0, i, i + 1});
  }
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SceneDrawer::fillRoundRect(const SDL_FRect& r, float radius, const Color& color) {
  SDL_Color c = sdlColor(color);
  radius = std::min({radius, r.w / 2, r.h / 2});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (radius < 1) {
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  // One convex fan around the centre, with the four corners as quarter circles.
  constexpr int kCornerSteps = 8;
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  v.push_back({{r.x + r.w / 2, r.y + r.h / 2}, c, {0, 0}});
  const float cxs[4] = {r.x + r.w - radius, r.x + radius, r.x + radius, r.x + r.w - radius};
  const float cys[4] = {r.y + r.h - radius, r.y + r.h - radius, r.y + radius, r.y + radius};
  for (int corner = 0; corner < 4; ++corner) {
    for (int s = 0; s <= kCornerSteps; ++s) {
      float a = (corner * 90.0f + 90.0f * s / kCornerSteps) * 3.14159265f / 180.0f;
      v.push_back({{cxs[corner] + radius * std::cos(a), cys[corner] + radius * std::sin(a)}, c, {0, 0}});
    }
  }
  int n = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= n; ++i) idx.insert(idx.end(), {0, i, i == n ? 1 : i + 1});
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SceneDrawer::draw(const Engine& engine) {
  Color bg{0.53f, 0.81f, 0.92f, 1};
  if (Camera* cam = engine.mainCamera()) bg = cam->background;
  SDL_Color c = sdlColor(bg);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  drawWorld(engine);
  drawUI(engine);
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
      if (SDL_Texture* t = picture(engine, s->sprite, static_cast<int>(std::max(w, h)))) {
        SDL_FRect dst{center->x - w / 2, center->y - h / 2, w, h};
        tint(t, s->color);
        SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -o.rotation.z, nullptr,
                          s->flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
      }
    }
  }
}

void SceneDrawer::drawLine(const Engine& engine, const GameObject& o) {
  auto* l = o.getComponent<LineRenderer>();
  if (l->points.empty()) return;
  int W = engine.screenWidth, H = engine.screenHeight;
  if (!lineTarget_ || lineTargetW_ != W || lineTargetH_ != H) {
    if (lineTarget_) SDL_DestroyTexture(lineTarget_);
    lineTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    lineTargetW_ = W;
    lineTargetH_ = H;
    if (lineTarget_) SDL_SetTextureBlendMode(lineTarget_, SDL_BLENDMODE_BLEND);
  }
  // The line is drawn opaque into its own layer, then laid over the scene with its alpha, so the
  // overlapping joints do not show darker.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  bool layered = lineTarget_ && SDL_SetRenderTarget(renderer_, lineTarget_) == 0;
  if (layered) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
  }
  std::size_t n = l->points.size();
  auto colorAt = [&](std::size_t i) {
    float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
    Color c{l->startColor.r + (l->endColor.r - l->startColor.r) * t, l->startColor.g + (l->endColor.g - l->startColor.g) * t,
            l->startColor.b + (l->endColor.b - l->startColor.b) * t, layered ? 1.0f : l->startColor.a};
    return sdlColor(c);
  };
  std::vector<SDL_FPoint> pts;
  float radius = 0;
  for (auto& p : l->points) {
    auto s = engine.worldToScreen(p);
    if (!s) return;
    pts.push_back({s->x, s->y});
    radius = l->width * engine.pixelsPerUnitAt(p) / 2;
  }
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
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
  }
  for (std::size_t i = 0; i < n; ++i) fillCircle(pts[i].x, pts[i].y, radius, colorAt(i));
  if (layered) {
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureAlphaMod(lineTarget_, byte((l->startColor.a + l->endColor.a) / 2));
    SDL_RenderCopy(renderer_, lineTarget_, nullptr, nullptr);
  }
}

void SceneDrawer::drawParticles(const Engine& engine, const GameObject& o) {
  auto* pr = o.getComponent<ParticleRenderer>();
  SDL_Texture* spark = picture(engine, "Spark", 64);
  for (const Particle& p : pr->particles) {
    auto s = engine.worldToScreen(p.position);
    float ppu = engine.pixelsPerUnitAt(p.position);
    if (!s || ppu <= 0) continue;
    float fade = std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
    float size = p.size * ppu;
    if (spark) {
      SDL_FRect dst{s->x - size / 2, s->y - size / 2, size, size};
      tint(spark, p.color, fade);
      SDL_RenderCopyF(renderer_, spark, nullptr, &dst);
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
      } else if (SDL_Texture* t = picture(engine, img->sprite, static_cast<int>(std::max(r.w, r.h)))) {
        SDL_FRect box = dst;
        if (img->preserveAspect) {
          int tw = 1, th = 1;
          SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
          float k = std::min(r.w / tw, r.h / th);
          box = {r.x + (r.w - tw * k) / 2, r.y + (r.h - th * k) / 2, tw * k, th * k};
        }
        tint(t, img->color);
        SDL_RenderCopyF(renderer_, t, nullptr, &box);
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
  std::string fontFile = engine.resources.fontPath(kFontFile);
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
  SDL_Texture* tex = textTexture(fontFile, t->text, px, false, wrap, w, h);
  if (!tex) return;
  float x = r.x + (r.w - w) / 2;
  if (t->align == TextAlign::Left) x = r.x;
  if (t->align == TextAlign::Right) x = r.x + r.w - w;
  float y = r.y + (r.h - h) / 2;
  if (t->outline) {
    int ow = 0, oh = 0;
    if (SDL_Texture* out = textTexture(fontFile, t->text, px, true, wrap, ow, oh)) {
      SDL_FRect od{x - (ow - w) / 2.0f, y - (oh - h) / 2.0f, static_cast<float>(ow), static_cast<float>(oh)};
      tint(out, Color{0.1f, 0.1f, 0.2f, t->color.a * 0.85f});
      SDL_RenderCopyF(renderer_, out, nullptr, &od);
    }
  }
  SDL_FRect d{x, y, static_cast<float>(w), static_cast<float>(h)};
  tint(tex, t->color);
  SDL_RenderCopyF(renderer_, tex, nullptr, &d);
  if (caret) {
    float line = static_cast<float>(TTF_FontLineSkip(f));
    drawCaret(t->color, std::min(x + w + 2, r.x + r.w - 2), y + h - line, line);
  }
}

void SceneDrawer::drawCaret(Color c, float x, float y, float height) {
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255),
                         static_cast<Uint8>(c.b * 255), 255);
  SDL_FRect bar{x, y, 3, height};
  SDL_RenderFillRectF(renderer_, &bar);
}

}  // namespace tw
