// Touches go where the player means: advert views keep their gestures, swipes are not clicks, popups shield
// the board, short messages let taps through, and a level that is loading takes no second tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "ads/ad_control.h"
#include "cli_helpers.h"
#include "game/game_control.h"
#include "harness.h"
#include "menus/start_control.h"
#include "platform/ads_client_sim.h"

namespace tw {
namespace {

bool logged(const Engine& e, const std::string& line) { return e.log.contains(line); }

// A swipe of touch 0 from `from` to `to` in `steps` moves.
void swipe(test::EngineHarness& h, Vec2 from, Vec2 to, int steps = 8) {
  h.touchPixel(TouchPhase::Began, from);
  for (int i = 1; i <= steps; ++i)
    h.touchPixel(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
  h.touchPixel(TouchPhase::Ended, to);
}

// The level grid of pack 1 on page 2, with the banner shown and an interstitial loaded.
struct GridWithAdverts : ::testing::Test {
  test::EngineHarness h{540, 1080, "sim"};
  LevelPager* pager = nullptr;
  void SetUp() override {
    h.open("Start", [](Settings& s) { s.isFromGame = true; });
    h.frames(90);
    pager = h.engine->findAny("SelectLevelUI")->getComponent<LevelPager>();
    pager->showPage(2, false);
    ASSERT_NE(h.engine->find(vantor::kBannerView), nullptr);
  }
  Engine& e() { return *h.engine; }
};

TEST_F(GridWithAdverts, ASwipeAlongTheBannerLeavesThePageAndClicksNothing) {
  ScreenRect banner = e().screenRectOf(*e().find(vantor::kBannerView));
  float y = banner.center().y;
  for (auto [from, to] : {std::pair{10.0f, 530.0f}, std::pair{530.0f, 10.0f}}) {
    swipe(h, {from, y}, {to, y});
    h.frames(30);
    EXPECT_EQ(pager->currentPage, 2);
  }
  EXPECT_FALSE(logged(e(), "HandleAdOpened event received"));
  EXPECT_FALSE(logged(e(), "HandleAdLeavingApplication event received"));
  // The same grid swipe above the banner turns the page, and a tap on the banner is a click.
  swipe(h, {500, 500}, {60, 500});
  EXPECT_EQ(pager->currentPage, 3);
  h.touchPixel(TouchPhase::Began, banner.center());
  h.touchPixel(TouchPhase::Ended, banner.center() + Vec2{4, 2});
  h.frames(2);
  EXPECT_TRUE(logged(e(), "HandleAdOpened event received"));
}

TEST_F(GridWithAdverts, ASwipeAcrossTheInterstitialIsNeitherAClickNorAPageTurn) {
  AdControl::control->showVantorAd();
  h.frames(2);
  ASSERT_NE(e().find(vantor::kInterstitialView), nullptr);
  swipe(h, {500, 600}, {40, 620});
  swipe(h, {40, 300}, {500, 280});
  h.frames(10);
  EXPECT_EQ(pager->currentPage, 2);
  EXPECT_FALSE(logged(e(), "HandleAdLeavingApplication event received"));
  EXPECT_NE(e().find(vantor::kInterstitialView), nullptr);  // still up: no click closed or followed it
  // A tap does follow it.
  h.touchPixel(TouchPhase::Began, {270, 600});
  h.touchPixel(TouchPhase::Ended, {270, 600});
  h.frames(2);
  EXPECT_TRUE(logged(e(), "HandleAdLeavingApplication event received"));
}

TEST_F(GridWithAdverts, OnceALevelIsLoadingTheGridAndItsBackButtonWait) {
  Settings& s = h.settings();
  for (int k = 0; k < 40; ++k) s.LevelDataPractice[k] = 1;
  e().callOperation("ShowSelectLevelUI");
  h.frames(1);
  auto tap = [&](const std::string& name) {
    GameObject* o = e().find(name);
    ASSERT_NE(o, nullptr) << name;
    h.touchPixel(TouchPhase::Began, e().screenRectOf(*o).center());
    h.touchPixel(TouchPhase::Ended, e().screenRectOf(*o).center());
  };
  tap("Level (3)");
  EXPECT_EQ(s.SelectedLevel, 3);
  tap("Level (5)");
  tap("LevelBackButton");
  e().callOperation("NextPage");
  EXPECT_EQ(s.SelectedLevel, 3);
  EXPECT_TRUE(e().find("SelectLevelUI") != nullptr);
  EXPECT_EQ(e().find("SelectPackUI"), nullptr);
  h.frames(40);
  EXPECT_EQ(e().sceneName(), "Game3D");
  EXPECT_EQ(s.SelectedLevel, 3);
  EXPECT_EQ(GameControl::control->Dimension, 3);
}

// The play screen of Practice level 1 at 540 x 1080.
struct Play : ::testing::Test {
  test::EngineHarness h;
  GameControl* gc = nullptr;
  void open(int hints) {
    h.open("Game3D", [hints](Settings& s) { s.hints = hints; });
    h.frames(2);
    gc = GameControl::control.get();
  }
  Engine& e() { return *h.engine; }
  void dragFirstCells() {
    std::string level = test::packLine(1, 1);
    auto cells = solutionCells(level);
    for (std::size_t i = 0; i < 3; ++i)
      h.touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(3).cellCenter(cells[i]));
    h.touchWorld(TouchPhase::Ended, Grid::square(3).cellCenter(cells[2]));
  }
  void tapWidget(const std::string& name) {
    GameObject* o = e().find(name);
    ASSERT_NE(o, nullptr) << name;
    Vec2 c = e().screenRectOf(*o).center();
    h.touchPixel(TouchPhase::Began, c);
    h.touchPixel(TouchPhase::Ended, c);
  }
};

TEST_F(Play, TheBoardTakesNoDragWhileAPopupIsOpen) {
  open(3);
  for (const char* op : {"AutoSolvingCheck", "ShowHintCheck", "ClickAddHint"}) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(e().callOperation(op));
    gc->isStop = false;  // the auto-solving popup never blocked; the others are checked the same way
    h.frames(1);
    dragFirstCells();
    EXPECT_TRUE(gc->board().path.empty());
    for (const char* popup : {"Msg_AutoSolving", "Msg_UseHints", "Msg_WatchVideo"})
      if (GameObject* p = e().find(popup)) p->setActive(false);
  }
  dragFirstCells();
  EXPECT_EQ(gc->board().path.size(), 3u);
}

TEST_F(Play, APressThatBeginsOnAButtonDrawsNothingOnTheBoard) {
  open(3);
  // Begin on the hint button, then slide down over the board: the gesture is the button's.
  Vec2 start = e().screenRectOf(*e().find("HintButton")).center();
  auto bus = e().worldToScreen(Grid::square(3).cellCenter(solutionCells(test::packLine(1, 1))[0]));
  h.touchPixel(TouchPhase::Began, start);
  h.touchPixel(TouchPhase::Moved, *bus);
  h.touchPixel(TouchPhase::Ended, *bus);
  EXPECT_TRUE(gc->board().path.empty());
  EXPECT_EQ(e().find("Msg_UseHints"), nullptr);  // nor was it a click: the finger left the button
}

TEST_F(Play, TheTwoSecondMessagesLetBackAndTheBottomButtonsWork) {
  open(0);
  ASSERT_TRUE(e().callOperation("AutoSolvingCheck"));  // no hints: the no-hint message
  h.frames(1);
  ASSERT_NE(e().find("Msg_NoDiamond"), nullptr);
  tapWidget("NextButton");
  h.frames(1);
  EXPECT_EQ(h.settings().SelectedLevel, 2);

  ASSERT_TRUE(e().callOperation("ShowEarnedDiamondMessage"));
  h.frames(1);
  ASSERT_NE(e().find("Msg_VideoCompleted"), nullptr);
  tapWidget("BackButton");
  EXPECT_TRUE(h.settings().isFromGame);
  h.frames(40);
  EXPECT_EQ(e().sceneName(), "Start");
}

TEST(ScriptPoints, ATouchOrMouseOffTheScreenIsAnErrorNamingItsLine) {
  struct Case {
    const char* line;
    bool refused;
  };
  const Case cases[] = {
      {"at 3 touch began 540 10", true}, {"at 3 touch moved 10 1080", true},   {"at 3 mouse down -1 5", true},
      {"at 3 mouse move 20 -0.5", true}, {"at 3 touch ended 539 1079", false}, {"at 3 touch began 0 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    test::TempDir d;
    std::ofstream(d.path() + "/s.txt") << "at 1 touch began 10 10\n# a comment\n" << c.line << "\n";
    auto r = test::runTrottaway({"--headless", "--ads", "off", "--scene", "Game3D", "--data-dir", d.path(), "--input",
                                 d.path() + "/s.txt", "--frames", "5"});
    if (c.refused) {
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("outside the 540x1080 screen"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
    }
  }
}

}  // namespace
}  // namespace tw
