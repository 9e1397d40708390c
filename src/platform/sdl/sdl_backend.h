// The real window: renders every frame, takes mouse and touch, plays sound through SDL2_mixer.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/sdl/draw.h"

namespace tw {

// Opens the window at the engine's screen size, or, with the engine option "window" set to "fit", at the
// phone shape fitted to the display. `svgRasteriser` and `svgTextureMaker`, when given, draw SVG pictures first
// (SceneDrawer).
std::unique_ptr<Backend> makeSdlBackend(Engine& engine, SceneDrawer::SvgRasteriser svgRasteriser = {},
                                        SceneDrawer::SvgTextureMaker svgTextureMaker = {},
                                        SceneDrawer::PictureArriving pictureArriving = {});

// The window size of the phone shape, 1:2, on a display whose usable area is usableW x usableH pixels:
// at most 90% of its height and of its width.
std::pair<int, int> phoneWindowSize(int usableW, int usableH);

// The first of the user's preferred locales as SDL asks the system for them ("ja_JP", "de"); "" when the system
// names none. On Linux SDL reads LANG before LANGUAGE, unlike GNU programs, so ask it only where neither is set.
std::string sdlPreferredLocale();

}  // namespace tw
