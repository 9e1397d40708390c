// Offscreen screenshots: a software renderer on a surface the size of the screen, saved as PNG.
#include "platform/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

#include "platform/engine.h"
#include "platform/sdl/draw.h"

namespace tw {

namespace {

// Draws the scene through a software renderer into a surface in memory, then saves that surface as
// PNG. Surface, renderer and drawer live on between shots, so pictures the drawer has cached serve
// again, and are rebuilt together when the screen size changes.
class OffscreenShooter {
 public:
  OffscreenShooter() = default;
  OffscreenShooter(const OffscreenShooter&) = delete;
  OffscreenShooter& operator=(const OffscreenShooter&) = delete;
  ~OffscreenShooter() { release(); }

  bool shoot(Engine& engine, const std::string& path) {
    const int w = engine.screenWidth, h = engine.screenHeight;
    if (!surface_ || surface_->w != w || surface_->h != h) {
      release();
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
      if (renderer_) drawer_ = std::make_unique<SceneDrawer>(renderer_);
    }
    bool ok = false;
    if (drawer_) {
      drawer_->draw(engine);
      // SDL may still hold queued draw calls; presenting carries them out, so the surface has its
      // pixels before it is saved.
      SDL_RenderPresent(renderer_);
      ok = IMG_SavePNG(surface_, path.c_str()) == 0;
    }
    if (!ok) engine.log.write("Cannot write screenshot " + path + ": " + SDL_GetError());
    return ok;
  }

 private:
  void release() {
    // Users go before what they use: the drawer holds the renderer's textures, and the renderer
    // draws into the surface.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
};

}  // namespace

std::function<bool(Engine&, const std::string&)> makeOffscreenScreenshots() {
  // std::function needs a copyable callable and the shooter is not one; copies share it, and the
  // last frees it.
  auto shooter = std::make_shared<OffscreenShooter>();
  return [shooter](Engine& engine, const std::string& path) { return shooter->shoot(engine, path); };
}

}  // namespace tw
