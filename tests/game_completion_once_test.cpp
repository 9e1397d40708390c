// Completion runs once per level whatever the player taps while it runs; the level launch keeps its load alive.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"

namespace tw {
namespace {

using test::runTrottaway;

// Pack 1 level 1 solved by drag, then the bulb tapped and its popup's close run while the bus still drives (the
// bulb opens nothing by then, so the close runs by its operation).
std::string dragThenHint(int hintFrame) {
  return "at 70 touch began 360.0 540.0\n"
         "at 71 touch moved 360.0 630.0\n"
         "at 72 touch moved 270.0 630.0\n"
         "at 73 touch moved 270.0 540.0\n"
         "at 74 touch moved 270.0 450.0\n"
         "at 75 touch ended 0 0\n"
         "at " +
         std::to_string(hintFrame) +
         " click HintButton\n"
         "at " +
         std::to_string(hintFrame + 3) + " call UseHintsClose\n";
}

TEST(CompletionOnce, TappingTheHintWhileTheBusDrivesCompletesOnce) {
  for (int hintFrame : {150, 158}) {
    test::TempDir d;
    std::ofstream(d.path() + "/script.txt") << dragThenHint(hintFrame);
    auto r = runTrottaway({"--headless", "--scene", "Game3D", "--data-dir", d.path(), "--seed", "1", "--ads", "off",
                           "--frames", "210", "--input", d.path() + "/script.txt", "--log", d.path() + "/log.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    auto shown = runTrottaway({"save", "show", "--data-dir", d.path()});
    ASSERT_EQ(shown.status, 0) << shown.err;
    auto save = nlohmann::json::parse(shown.out);
    std::string level = test::packLine(1, 1);
    int cells = 0;
    for (char c : level.substr(0, 9)) cells += c != '#';
    EXPECT_EQ(save["pickups"], cells - 1) << "hint at frame " << hintFrame;
    EXPECT_EQ(save["LevelDataPractice"][0], 1);
    EXPECT_EQ(save["LevelDataPractice"][1], 0);
  }
}

// Under the sanitizer build this fails if a temporary inside a co_await is destroyed twice again: the level
// launch and Back both wait on a background load.
TEST(CompletionOnce, StartingALevelFromTheGridAndGoingBackKeepsTheLoadAlive) {
  test::EngineHarness h;
  h.open("Start");
  h.frames(1);
  for (const char* name : {"StartButton", "PackButton1", "Level (1)"}) {
    GameObject* o = h.engine->find(name);
    ASSERT_NE(o, nullptr) << name;
    Vec2 c = *BackendAccess::screenCenterOf(*h.engine, *o);
    h.touchPixel(TouchPhase::Began, c);
    h.touchPixel(TouchPhase::Ended, c);
  }
  h.frames(60);
  ASSERT_EQ(h.engine->sceneName(), "Game3D");
  GameObject* back = h.engine->find("BackButton");
  ASSERT_NE(back, nullptr);
  Vec2 c = *BackendAccess::screenCenterOf(*h.engine, *back);
  h.touchPixel(TouchPhase::Began, c);
  h.touchPixel(TouchPhase::Ended, c);
  h.frames(60);
  EXPECT_EQ(h.engine->sceneName(), "Start");
  EXPECT_NE(h.engine->find("SelectLevelUI"), nullptr);
}

}  // namespace
}  // namespace tw
