// SDL2_mixer's functions, looked up in the library once it is loaded (linked in directly in the browser).
#include "platform/sdl/mixer.h"

#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace tw {

namespace {

// The functions, or none and why.
struct Loaded {
  Mixer mixer;
  std::string error;
};

#ifndef __EMSCRIPTEN__
// SDL2_mixer's library name for every 2.x release.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

template <class F>
bool lookUp(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

Loaded load() {
  void* library = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return {{}, std::string("cannot load ") + kMixerLibrary + ": " + dlerror()};
  Mixer m;
  if (lookUp(library, "Mix_OpenAudio", m.openAudio) && lookUp(library, "Mix_CloseAudio", m.closeAudio) &&
      lookUp(library, "Mix_LoadWAV_RW", m.loadWav) && lookUp(library, "Mix_PlayChannelTimed", m.playChannel) &&
      lookUp(library, "Mix_FreeChunk", m.freeChunk))
    return {m, ""};
  dlclose(library);
  return {{}, std::string(kMixerLibrary) + " lacks a function this program uses"};
}
#else
Loaded load() { return {{Mix_OpenAudio, Mix_CloseAudio, Mix_LoadWAV_RW, Mix_PlayChannelTimed, Mix_FreeChunk}, ""}; }
#endif

}  // namespace

const Mixer* openMixer() {
  static const Loaded loaded = load();
  if (loaded.mixer.openAudio) return &loaded.mixer;
  SDL_SetError("%s", loaded.error.c_str());
  return nullptr;
}

}  // namespace tw
