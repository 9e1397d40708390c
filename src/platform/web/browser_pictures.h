// SVG pictures rasterised by the browser (pictures.js) for the SDL drawer: the large ones, which the page
// fetches while the program is still arriving and decodes once it has shown its first frame.
#pragma once
#include <SDL.h>

#include <string>

namespace tw {

// True while the page is still fetching or decoding the picture at `path`. A SceneDrawer::PictureArriving.
bool pictureArrivingInBrowser(const std::string& path);

// The picture at `path` rasterised by the browser at w x h, or null when the page did not load it (the
// drawer then uses SDL_image). A SceneDrawer::SvgRasteriser.
SDL_Surface* rasteriseInBrowser(const std::string& path, int w, int h);

// The same picture drawn by the browser straight into a new texture of the renderer, its pixels never in the
// program's memory; null when the page did not load it or the renderer is not SDL's OpenGL ES one (the drawer
// then uses rasteriseInBrowser). A SceneDrawer::SvgTextureMaker.
SDL_Texture* pictureTextureInBrowser(SDL_Renderer* renderer, const std::string& path, int w, int h);

}  // namespace tw
