// What the menus' pictures say: a pack icon shows the completed face only for a finished pack, and the lock
// badge of a locked level leaves its number readable.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "harness.h"
#include "menus/start_control.h"
#include "platform/sdl/draw.h"

namespace tw {
namespace {

TEST(MenuArt, APackIconShowsTheCompletedFaceOnlyWhenEveryLevelIsCompleted) {
  test::EngineHarness h;
  h.open("Start", [](Settings& s) {
    for (auto& v : s.LevelDataEntrance) v = 1;             // finished
    for (int k = 0; k < 299; ++k) s.LevelDataEasy[k] = 1;  // all but the last
    s.LevelDataEasy[299] = 0;
    s.LevelDataHard[0] = 1;
  });
  h.frames(1);
  h.engine->callOperation("ShowSelectPackUI");
  h.frames(1);
  const char* want[] = {"PracticeBackground", "EntranceDoneBackground", "EasyBackground",
                        "MediumBackground",   "HardBackground",         "ExtremeBackground"};
  for (int k = 1; k <= 6; ++k) {
    GameObject* icon = h.engine->find("PackIcon" + std::to_string(k));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->component<UIImage>().sprite, want[k - 1]) << k;
  }
}

// The mean colour of a level face's middle, where the number sits, as 0-255 RGB.
std::array<double, 3> faceColour(const std::string& face) {
  const std::string svg = test::readText(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/levels/" + face + ".svg");
  SDL_Surface* raw = rasteriseSvg(svg, 64, 64);
  EXPECT_NE(raw, nullptr) << face;
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  std::array<double, 3> sum{};
  int n = 0;
  for (int y = 20; y < 44; ++y)
    for (int x = 20; x < 44; ++x) {
      const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += (p >> (16 - 8 * c)) & 0xFF;
      ++n;
    }
  SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  for (double& v : sum) v /= n;
  return sum;
}

// Every pack's open face stands apart from its completed face at a glance: their middles differ in colour.
TEST(MenuArt, EveryPacksOpenFaceStandsApartFromItsCompletedFace) {
  for (const char* pack : {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"}) {
    const auto open = faceColour(std::string(pack) + "Background");
    const auto done = faceColour(std::string(pack) + "DoneBackground");
    const double apart = std::hypot(open[0] - done[0], open[1] - done[1], open[2] - done[2]);
    EXPECT_GT(apart, 80) << pack << ": open (" << open[0] << ", " << open[1] << ", " << open[2] << ") against done ("
                         << done[0] << ", " << done[1] << ", " << done[2] << ")";
  }
}

TEST(MenuArt, TheLockBadgeNeverCoversTheLevelNumber) {
  for (auto [w, hgt] : {std::pair{540, 1080}, std::pair{1920, 1080}}) {
    test::EngineHarness h(w, hgt);
    h.open("Start", [](Settings& s) { s.isFromGame = true; });
    h.frames(1);
    for (int n = 1; n <= 300; ++n) {
      GameObject* button = h.engine->findAny("Level (" + std::to_string(n) + ")");
      ASSERT_NE(button, nullptr) << n;
      GameObject* lock = button->findChild("Lock");
      GameObject* number = button->findChild("number");
      ASSERT_TRUE(lock && number);
      EXPECT_EQ(lock->activeSelf(), n > 1);
      ScreenRect a = h.engine->screenRectOf(*lock), b = h.engine->screenRectOf(*number);
      bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
      EXPECT_FALSE(overlap) << "Level (" << n << ")";
      // Both stay on the button's face.
      ScreenRect face = h.engine->screenRectOf(*button);
      EXPECT_TRUE(face.contains({a.x, a.y}) && face.contains({a.x + a.w, a.y + a.h})) << n;
    }
  }
}

}  // namespace
}  // namespace tw
