// The kept-picture cache: rasterised pictures in files of a folder, read back where they lie by a later start.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/sdl/raster.h"

namespace tw {

// What a kept picture is made from: the file, its size and time, and the raster size.
std::string keptPictureKey(const std::string& path, int w, int h);
// The file in `folder` that keeps the picture for `key`.
std::string keptPictureFile(const std::string& folder, const std::string& key);

// A picture kept in `file` for `key` (what it was rasterised from), no more than a pixel larger than w x h on each
// side; an empty Raster when the file does not hold exactly such a picture.
Raster readKeptPicture(const std::string& file, const std::string& key, int w, int h);
// Keeps `s` in `file` of `folder` for `key`, written whole or not at all; surfaces of other than 4 bytes a pixel
// are not kept.
void keepPicture(const std::string& folder, const std::string& file, const std::string& key, SDL_Surface* s,
                 bool opaque);

}  // namespace tw
