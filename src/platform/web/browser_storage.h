// The data folder in the browser's storage (IndexedDB): loaded before the program starts (storage.js), written
// back at once after every save, merged with what other tabs of the site have stored since.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw {

class Engine;

// The folder that storage.js mounts on IndexedDB; the game's data folder in the browser.
inline constexpr const char* kBrowserDataFolder = "/data";

// Takes in the save file's bytes as another tab stored them (`stored`) over `base`, the bytes this page last
// read from or wrote to storage (empty: none), and saves the merge. Called inside the write-back.
using MergeStored = std::function<void(const std::vector<std::uint8_t>& stored, const std::vector<std::uint8_t>& base)>;

// Logs why storage is unavailable when the page could not open it, and hooks every save of the engine's
// data folder to a write-back that first merges in, through `merge`, a save another tab stored meanwhile. A
// write-back that fails, or a save made while storage is unavailable, is logged and told to the page (which
// tells the player once): a save is never taken as kept when it lasts only as long as the page.
// Once `worthKeeping` holds after a save (the player has completed a level), the browser is asked to keep the
// site's storage persistent, so that it is not evicted under storage pressure.
void useBrowserStorage(Engine& engine, MergeStored merge, std::function<bool()> worthKeeping);

}  // namespace tw
