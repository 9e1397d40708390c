// Screenshots without a window: the scene drawn by the SDL drawing code into an offscreen surface.
#pragma once
#include <functional>
#include <string>

namespace tw {

class Engine;

// Writes a PNG of the engine's current scene; false with a log line when it cannot. The returned function
// keeps its surface between calls and redraws it at the screen's current size.
std::function<bool(Engine&, const std::string&)> makeOffscreenScreenshots();

}  // namespace tw
