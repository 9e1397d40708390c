// The data folder in the browser's storage (IndexedDB): loaded before the program starts (storage.js), written
// back after every save.
#pragma once
#include <string>

namespace tw {

class Engine;

// The folder that storage.js mounts on IndexedDB; the game's data folder in the browser.
inline constexpr const char* kBrowserDataFolder = "/data";

// Logs why storage is unavailable when the page could not open it, and hooks every save of the engine's
// data folder to a write-back. A write-back that fails, or a save made while storage is unavailable, is
// logged: a save is never taken as kept when it lasts only as long as the page.
void useBrowserStorage(Engine& engine);

}  // namespace tw
