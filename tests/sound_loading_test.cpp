// Sound is loaded when it first opens: the drawing program starts without SDL2_mixer and its codec libraries,
// and finds every function it plays with once it asks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "cli_helpers.h"
#include "platform/sdl/mixer.h"

namespace tw {
namespace {

TEST(SoundLoading, TheDrawingProgramIsNotLinkedToTheMixer) {
  const auto program = std::filesystem::path(TROTTAWAY_BINARY).parent_path() / "trottaway-sdl";
  const std::string cmd = "ldd " + test::quoteArg(program.string()) + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  EXPECT_NE(out.find("libSDL2-2.0"), std::string::npos) << out;
  EXPECT_EQ(out.find("SDL2_mixer"), std::string::npos) << out;
}

TEST(SoundLoading, TheMixerIsFoundWithEveryFunctionOnceAskedFor) {
  const Mixer* m = openMixer();
  ASSERT_NE(m, nullptr) << SDL_GetError();
  EXPECT_TRUE(m->openAudio && m->closeAudio && m->loadWav && m->playChannel && m->freeChunk);
  EXPECT_EQ(openMixer(), m) << "loaded once";
}

}  // namespace
}  // namespace tw
