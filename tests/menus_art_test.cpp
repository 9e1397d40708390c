// What the menus' pictures say: a pack icon shows the completed face only for a finished pack, and the lock
// badge of a locked level leaves its number readable.
#include <gtest/gtest.h>

#include "harness.h"
#include "menus/start_control.h"

namespace tw {
namespace {

TEST(MenuArt, APackIconShowsTheCompletedFaceOnlyWhenEveryLevelIsCompleted) {
  test::EngineHarness h;
  h.open("Start", [](Settings& s) {
    for (auto& v : s.LevelDataEntrance) v = 1;               // finished
    for (int k = 0; k < 299; ++k) s.LevelDataEasy[k] = 1;    // all but the last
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
