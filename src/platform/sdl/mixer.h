// SDL2_mixer, opened when the first sound is: a window starts without loading it and the codec libraries it
// brings (a dozen shared libraries that would otherwise be mapped before the first frame).
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>

namespace tw {

struct Mixer {
  int (*openAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
  void (*closeAudio)() = nullptr;
  Mix_Chunk* (*loadWav)(SDL_RWops* source, int freeSource) = nullptr;
  int (*playChannel)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
  void (*freeChunk)(Mix_Chunk* chunk) = nullptr;
};

// The library's functions, loaded on the first call; null, with SDL's error set, when it cannot be loaded.
const Mixer* openMixer();

}  // namespace tw
