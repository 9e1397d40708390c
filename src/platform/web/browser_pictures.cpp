// The bridge to pictures.js: large SVG pictures drawn by the browser, into SDL surfaces or straight into textures.
#include "platform/web/browser_pictures.h"

#include <emscripten.h>

#include <cstddef>
#include <cstring>

EM_JS(int, twPictureArriving, (const char* path),
      { return Module.twPictureArriving && Module.twPictureArriving(UTF8ToString(path)) ? 1 : 0; });
EM_JS(int, twRasterise, (const char* path, int w, int h, unsigned char* pixels),
      { return Module.twRasterise(UTF8ToString(path), w, h, pixels) ? 1 : 0; });

// The picture at `path` drawn by the browser at w x h into the texture bound to the program's WebGL context.
EM_JS(int, twUploadPicture, (const char* path, int w, int h), {
  var gl = typeof GLctx != 'undefined' ? GLctx : null;
  return gl && Module.twUploadPicture && Module.twUploadPicture(gl, UTF8ToString(path), w, h) ? 1 : 0;
});
EM_JS(int, twHasPicture, (const char* path),
      { return Module.twHasPicture && Module.twHasPicture(UTF8ToString(path)) ? 1 : 0; });

namespace tw {

bool pictureArrivingInBrowser(const std::string& path) { return twPictureArriving(path.c_str()) != 0; }

SDL_Surface* rasteriseInBrowser(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return nullptr;
  // The browser writes straight into the surface's pixels, rows packed, byte order R, G, B, A as SDL_image's
  // own SVG surfaces. They are allocated here rather than by SDL, which would first clear megabytes the
  // browser overwrites; without SDL_PREALLOC the surface frees them (with SDL_free) as its own.
  const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  auto* pixels = static_cast<unsigned char*>(SDL_malloc(bytes));
  if (!pixels) return nullptr;
  if (!twRasterise(path.c_str(), w, h, pixels)) {
    SDL_free(pixels);
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    SDL_free(pixels);
    return nullptr;
  }
  surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
  return surface;
}

SDL_Texture* pictureTextureInBrowser(SDL_Renderer* renderer, const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0 || !twHasPicture(path.c_str())) return nullptr;
  // Only SDL's OpenGL ES renderer draws with the page's WebGL context, where the canvas can go.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strcmp(info.name, "opengles2") != 0)
    return nullptr;
  // Bytes R, G, B, A as SDL_image's surfaces give them, so the texture is the one made from those today.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  // Binding through SDL first plays the drawing it has batched and tells it its own binding is gone.
  const bool drawn = SDL_GL_BindTexture(texture, nullptr, nullptr) == 0 && twUploadPicture(path.c_str(), w, h) != 0;
  SDL_GL_UnbindTexture(texture);
  if (drawn) return texture;
  SDL_DestroyTexture(texture);
  return nullptr;
}

}  // namespace tw
