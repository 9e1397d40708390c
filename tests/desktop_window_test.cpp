// The game as a desktop program: the back key on every screen, and in a real window on a virtual display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"
#include "settings/settings.h"

namespace tw {
namespace {

bool shown(Engine& e, const std::string& name) {
  GameObject* o = e.find(name);
  return o && o->activeInHierarchy();
}

void pressEscape(test::EngineHarness& h) {
  h.frames(1, [&] { h.engine->input.keysPressed = {Key::Escape}; });
}

TEST(BackKey, OnThePlayScreenItClosesAPopupFirstThenLeavesForTheLevelGrid) {
  test::EngineHarness h;
  h.open("Start");
  h.engine->openScene("Game3D");
  h.frames(5);
  h.engine->callOperation("ShowHintCheck");
  h.frames(1);
  ASSERT_TRUE(shown(*h.engine, "Msg_UseHints") || shown(*h.engine, "Msg_WatchVideo"));
  pressEscape(h);
  h.frames(2);
  EXPECT_FALSE(shown(*h.engine, "Msg_UseHints"));
  EXPECT_FALSE(shown(*h.engine, "Msg_WatchVideo"));
  EXPECT_EQ(h.engine->sceneName(), "Game3D");

  pressEscape(h);
  h.frames(120);
  EXPECT_EQ(h.engine->sceneName(), "Start");
  EXPECT_TRUE(shown(*h.engine, "LevelBackButton"));
}

TEST(BackKey, OnTheStartScreenItStepsBackOnePanelAtATime) {
  test::EngineHarness h;
  h.open("Start");
  h.frames(2);
  h.engine->callOperation("ShowSelectPackUI");
  h.engine->callOperation("GoToSelectLevel", "1");
  h.frames(60);
  ASSERT_TRUE(shown(*h.engine, "LevelBackButton"));
  pressEscape(h);
  h.frames(2);
  EXPECT_FALSE(shown(*h.engine, "LevelBackButton"));
  EXPECT_TRUE(shown(*h.engine, "PackBackButton"));
  pressEscape(h);
  h.frames(2);
  EXPECT_FALSE(shown(*h.engine, "PackBackButton"));
  EXPECT_TRUE(shown(*h.engine, "StartButton"));
  pressEscape(h);  // nothing further back: the start panel stays
  h.frames(2);
  EXPECT_TRUE(shown(*h.engine, "StartButton"));
}

// The real key through SDL: Escape typed on the play screen's window opens the level grid. The game waits at
// its second frame on a dump into a named pipe until the key has been typed, then steps its frames as fast as it
// draws them and dumps the scene at exit.
TEST(DesktopWindow, EscapeOnThePlayScreenOpensTheLevelGrid) {
  if (std::system("command -v xvfb-run xdotool xprop >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs xvfb-run, xdotool and xprop";
  test::TempDir d;
  const std::string dump = d.path() + "/scene.json", gate = d.path() + "/gate.fifo";
  ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
  std::ofstream(d.path() + "/gate.txt") << "at 1 dump " << gate << "\n";
  const std::string game = test::quoteArg(TROTTAWAY_BINARY) + " --size 540x1080 --ads off --scene Game3D --frames 200" +
                           " --data-dir " + test::quoteArg(d.path()) + " --input " +
                           test::quoteArg(d.path() + "/gate.txt") + " --dump " + test::quoteArg(dump);
  const std::string keys = "wid=$(xdotool search --sync --name Trottaway | head -n 1); xprop -id $wid WM_CLASS > " +
                           test::quoteArg(d.path() + "/class.txt") +
                           "; xdotool windowfocus --sync $wid; xdotool key Escape; cat " + test::quoteArg(gate) +
                           " >/dev/null";
  const std::string inner = game + " & " + keys + "; wait $!";
  const std::string cmd = "xvfb-run -a -n " + std::to_string(200 + ::getpid() % 20000 * 3) +
                          " -s '-screen 0 600x1200x24' sh -c " + test::quoteArg(inner) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dump);
  ASSERT_TRUE(in.good());
  const nlohmann::json scene = nlohmann::json::parse(in);
  bool levelGrid = false;
  for (const auto& o : scene["objects"])
    if (o.value("name", "") == "LevelBackButton" && o.value("activeInHierarchy", false)) levelGrid = true;
  EXPECT_EQ(scene.value("scene", ""), "Start");
  EXPECT_TRUE(levelGrid) << scene.dump().substr(0, 400);
  // The window's class is the desktop entry's, so a dock groups it with its launcher.
  EXPECT_NE(test::readText(d.path() + "/class.txt").find("\"org.trottaway.Trottaway\""), std::string::npos);
}

}  // namespace
}  // namespace tw
