// Every tap on the play screen answers: the bulb with no hint and no video shakes and says why, "watch" with no
// video says so, and Continue after the last level of the last pack shows the ending.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli_helpers.h"
#include "game/game_control.h"
#include "harness.h"
#include "platform/ads_client_sim.h"
#include "rules/basics.h"
#include "rules/wording.h"
#include "ui/shake.h"

namespace tw {
namespace {

struct Answers : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h;
  GameControl* gc = nullptr;
  void open(int pack, int level, int hints, const std::string& ads = "off", const std::string& lang = "en_US") {
    h = std::make_unique<test::EngineHarness>(540, 1080, ads);
    h->engine->systemLanguage = lang;
    h->open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = level;
      s.hints = hints;
    });
    h->frames(2);
    gc = GameControl::control.get();
    ASSERT_NE(gc, nullptr);
  }
  Engine& e() { return *h->engine; }
  bool shown(const std::string& name) {
    GameObject* o = e().find(name);
    return o && o->activeInHierarchy();
  }
  void tap(const std::string& name) {
    GameObject* o = e().find(name);
    ASSERT_NE(o, nullptr) << name;
    BackendAccess::uiClickAt(e(), e().screenRectOf(*o).center());
    h->frames(1);
  }
};

TEST_F(Answers, TheBulbWithNoHintAndNoVideoShakesAndSaysSoForTwoSeconds) {
  struct Case {
    const char* ads;  // off: no advertising client; fail: every load fails
    const char* lang;
    Language language;
  };
  const Case cases[] = {{"off", "en_US", Language::English},
                        {"fail", "ja_JP", Language::Japanese},
                        {"off", "ru_RU", Language::Russian}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    open(1, 1, 0, c.ads, c.lang);
    h->frames(120);  // long past any video load
    GameObject* bulb = e().find("HintButton");
    // The shake moves the bulb sideways, so its resting offset is kept to check that it comes back
    // exactly.
    const float rest = bulb->component<UIRect>().offset.x;
    tap("HintButton");
    EXPECT_TRUE(bulb->component<Shake>().playing());
    EXPECT_TRUE(shown("Msg_NoVideo"));
    EXPECT_EQ(e().findAny("NoVideoText")->component<UIText>().text, noVideoWording(c.language));
    EXPECT_FALSE(shown("Msg_UseHints"));
    EXPECT_FALSE(shown("Msg_WatchVideo"));
    EXPECT_FALSE(gc->isStop) << "a message, not a question: the board stays open";
    h->frames(30);
    EXPECT_FALSE(bulb->component<Shake>().playing());
    EXPECT_FLOAT_EQ(bulb->component<UIRect>().offset.x, rest);
    // At 60 frames a second two seconds are 120 frames. The tap ran 1, then came 30 and now 86, so
    // 117 have passed and the message still shows; 4 more make 121 and it is gone.
    h->frames(86);
    EXPECT_TRUE(shown("Msg_NoVideo"));
    h->frames(4);
    EXPECT_FALSE(shown("Msg_NoVideo"));
  }
}

TEST_F(Answers, ASecondTapKeepsTheMessageItsFullTimeFromThatTap) {
  open(1, 1, 0);
  tap("HintButton");
  h->frames(60);
  // This tap restarts the two seconds. After the 90 frames below, 152 have run counting from the
  // first tap but only 91 counting from this one; the 32 after them make 123.
  tap("HintButton");
  h->frames(90);  // past the first tap's two seconds
  EXPECT_TRUE(shown("Msg_NoVideo"));
  h->frames(32);
  EXPECT_FALSE(shown("Msg_NoVideo"));
}

TEST_F(Answers, WatchWithNoVideoReadySaysSoAndAReadyVideoPlays) {
  // No video: the question closes and the message says why.
  open(1, 1, 0);
  // Runs the plus button's operation by name, which needs no visible button.
  ASSERT_TRUE(e().callOperation("ClickAddHint"));
  h->frames(1);
  ASSERT_TRUE(shown("Msg_WatchVideo"));
  tap("WatchVideoButton");
  EXPECT_FALSE(shown("Msg_WatchVideo"));
  EXPECT_TRUE(shown("Msg_NoVideo"));
  EXPECT_FALSE(gc->isStop);
  // A video ready: the bulb offers it, and watch plays it with no message.
  open(1, 1, 0, "sim");
  // The simulated client needs time to load its video; with no hints left, the bulb then opens the
  // watch question instead of shaking.
  h->frames(120);
  tap("HintButton");
  ASSERT_TRUE(shown("Msg_WatchVideo"));
  tap("WatchVideoButton");
  h->frames(2);
  EXPECT_TRUE(shown(vantor::kVideoView));
  EXPECT_FALSE(shown("Msg_NoVideo"));
}

TEST_F(Answers, ContinueAfterTheLastLevelOfTheLastPackShowsTheEnding) {
  struct Case {
    const char* what;
    bool everyLevelDone;
    const char* count;
    std::string text;  // all six packs are claimed only when every level is completed
  };
  const Case cases[] = {{"only this level done", false, "1/1800", lastLevelWording(Language::English)},
                        {"every level done", true, "1800/1800", allPacksWording(Language::English)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(6, 300, 3);
    Settings& s = h->settings();
    if (c.everyLevelDone)
      for (int pack = 1; pack <= kPackCount; ++pack)
        std::fill(s.progressOf(pack)->begin(), s.progressOf(pack)->end(), 1);
    const std::string level = test::packLine(6, 300);
    const int n = boardDimension(level);
    auto cells = solutionCells(level.substr(0, static_cast<std::size_t>(n) * n));
    for (std::size_t i = 0; i < cells.size(); ++i)
      h->touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
    h->frames(900);
    ASSERT_TRUE(shown("Msg_LevelCompleted"));
    tap("ContinueButton");
    h->frames(60);
    EXPECT_EQ(GameControl::control.get(), gc) << "the level was not loaded again";
    EXPECT_FALSE(shown("Msg_LevelCompleted"));
    EXPECT_TRUE(shown("Msg_AllCompleted"));
    EXPECT_EQ(e().find("AllCompletedText")->component<UIText>().text, c.text);
    EXPECT_EQ(e().find("AllCompletedCount")->component<UIText>().text, c.count);
    EXPECT_EQ(s.SelectedPack, 6);
    EXPECT_EQ(s.SelectedLevel, 300);
    tap("EndingMenuButton");
    h->frames(120);
    EXPECT_EQ(e().sceneName(), "Start");
    EXPECT_TRUE(shown("LevelBackButton")) << "back on the level grid";
  }
}

}  // namespace
}  // namespace tw
