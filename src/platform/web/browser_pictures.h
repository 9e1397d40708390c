// SVG pictures rasterised by the browser (pictures.js) for the SDL drawer: large ones, decoded before the
// first frame.
#pragma once
#include <SDL.h>

#include <string>

namespace tw {

// Starts decoding every SVG under `folder` declared at least `minArea` pixels large.
void decodeLargePictures(const std::string& folder, int minArea);

// True once every picture decodeLargePictures started has been decoded (or failed).
bool largePicturesDecoded();

// The picture at `path` rasterised by the browser at w x h, or null when the browser did not decode it (the
// drawer then uses SDL_image). A SceneDrawer::SvgRasteriser.
SDL_Surface* rasteriseInBrowser(const std::string& path, int w, int h);

}  // namespace tw
