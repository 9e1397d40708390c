// The advertising controller: its log lines, the advert life cycles, the single instance, the hint
// reward on the play screen, adverts off, and the built program with a failing network.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "ads/ad_control.h"
#include "game/game_control.h"
#include "harness.h"
#include "platform/ads_client_sim.h"
#include "rules/save_record.h"

namespace tw {
namespace {

// Runs the advertising controller within the whole game and judges it by what it leaves behind:
// log lines, views on screen and the hint count in the save file. A test builds an AdsRun with a
// network mode, opens a screen, lets simulated seconds pass and clicks views by name.
// Interstitials are told apart by ownership, because the controller replaces them during a run.
// The last test starts the built program instead and reads its log file.
const std::string kNoFill = "No fill: the simulated network refused the request";

// A game on a 540 x 1080 screen with adverts set to "sim", "fail" or "off". The controller is
// reached through its static pointer on every call, so a screen must be open before ads() is used.
class AdsRun {
 public:
  explicit AdsRun(const std::string& ads) : h(540, 1080, ads) {}

  Engine& e() { return *h.engine; }
  AdControl& ads() { return *AdControl::control; }
  void seconds(double s) { h.frames(static_cast<int>(s * 60 + 0.5)); }
  // Opens a level of the Practice pack with `hints` hints, saved.
  void openGame(int hints) {
    h.open("Game3D", [hints](Settings& s) {
      s.SelectedPack = 1;
      s.SelectedLevel = 1;
      s.hints = hints;
      // Written to disk as well, so that savedHints(), which reads the file, starts from the same
      // number.
      s.Save();
    });
  }
  int count(const std::string& line) const {
    auto& lines = h.engine->log.lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int countStarting(const std::string& prefix) const {
    auto& lines = h.engine->log.lines();
    // Searching backwards from position 0 can match only at the very start of the line, so this is
    // a prefix test.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  // The controller's own lines: the init line and the handlers', in order.
  std::vector<std::string> controllerLines() const {
    std::vector<std::string> out;
    for (auto& l : h.engine->log.lines())
      if (l.rfind("Handle", 0) == 0 || l.rfind("Vantor inited", 0) == 0) out.push_back(l);
    return out;
  }
  bool shown(const std::string& name) { return e().find(name) != nullptr; }
  bool click(const std::string& name) {
    GameObject* o = e().find(name);
    return o && BackendAccess::uiClickAt(e(), e().screenRectOf(*o).center());
  }
  // Reads the save file again instead of the settings in memory, so a hint that was added but not
  // saved does not count.
  int savedHints() { return loadSaveFile(savePath(h.data.path())).record.hints; }
  // Steps until `line` is logged; false if it is not within `limit` seconds.
  bool runUntil(const std::string& line, double limit = 10) {
    // Looks before each frame, so it stops right after the frame that logged the line, and later
    // waits can be timed from there. A line logged earlier in the run returns true at once.
    for (int i = 0; i < limit * 60; ++i) {
      if (count(line) > 0) return true;
      h.frames(1);
    }
    return count(line) > 0;
  }

  test::EngineHarness h;
};

// True when `later` is the very advert `earlier` watched. A weak pointer keeps its control block, so a new advert
// never shares it even when it takes the freed advert's address.
bool sameAdvert(const std::weak_ptr<InterstitialAd>& earlier, const std::shared_ptr<InterstitialAd>& later) {
  // Two pointers share an owner when neither orders before the other.
  return !earlier.owner_before(later) && !later.owner_before(earlier);
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // The old value is copied, because the pointer from getenv may not survive the setenv below. A
  // null value removes the variable for the object's lifetime.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty when the variable did not exist, which is different from existing with an empty value;
  // the destructor then removes it again.
  std::optional<std::string> old_;
};

// The 3 s cover the slowest answer. Lines come in order of delay: banner, interstitial, video.
// Banner and interstitial log the same text, so that line is expected twice in each mode.
TEST(AdsControl, LogsInitAndEveryLoadAnswer) {
  struct Case {
    const char* mode;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"sim",
       {"Vantor inited -------------", "HandleAdLoaded event received", "HandleAdLoaded event received",
        "HandleRewardBasedVideoLoaded event received"}},
      {"fail",
       {"Vantor inited -------------", "HandleFailedToReceiveAd event received with message: " + kNoFill,
        "HandleFailedToReceiveAd event received with message: " + kNoFill,
        "HandleRewardBasedVideoFailedToLoad event received with message: " + kNoFill}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    AdsRun run(c.mode);
    run.h.open("Start");
    run.seconds(3);
    EXPECT_EQ(run.controllerLines(), c.lines);
  }
}

// Waits 20 s after a refused video and expects a single request. With no hints and no video, the
// hint check must not open the offer or stop the game.
TEST(AdsControl, AFailedRewardedVideoIsNeverRequestedAgain) {
  AdsRun run("fail");
  run.openGame(0);
  run.seconds(20);
  EXPECT_EQ(run.countStarting("Vantor Ads: rewarded video request"), 1);
  EXPECT_EQ(run.countStarting("HandleRewardBasedVideoFailedToLoad"), 1);
  EXPECT_FALSE(run.ads().rewardedVideoReady());
  run.e().callOperation("ShowHintCheck");
  EXPECT_FALSE(run.shown("Msg_WatchVideo"));
  EXPECT_FALSE(GameControl::control->isStop);
}

// At 0.5 s the first interstitial is still loading. Showing it then displays nothing but swaps in
// a new advert, which makes two requests in all; the new one can be shown a second later.
TEST(AdsControl, ShowBeforeTheInterstitialLoadedShowsNothingAndRequestsANewOne) {
  AdsRun run("sim");
  run.h.open("Start");
  run.seconds(0.5);
  std::weak_ptr<InterstitialAd> first = run.ads().interstitial;
  ASSERT_FALSE(first.expired());
  run.ads().showVantorAd();
  EXPECT_FALSE(run.shown(vantor::kInterstitialView));
  EXPECT_FALSE(sameAdvert(first, run.ads().interstitial));
  EXPECT_EQ(run.countStarting("Vantor Ads: interstitial request"), 2);
  run.seconds(1);
  ASSERT_TRUE(run.ads().interstitial->IsLoaded());
  run.ads().showVantorAd();
  EXPECT_TRUE(run.shown(vantor::kInterstitialView));
}

TEST(AdsControl, AClosedInterstitialIsReplacedAndTheNextOneShowsOnceLoaded) {
  AdsRun run("sim");
  run.h.open("Start");
  run.seconds(1.5);
  run.ads().showVantorAd();
  ASSERT_TRUE(run.shown(vantor::kInterstitialView));
  run.seconds(0.5);
  ASSERT_TRUE(run.click(vantor::kInterstitialClose));
  // Watched before the next frame, because that frame delivers the closed event whose handler puts
  // a new advert in its place.
  std::weak_ptr<InterstitialAd> shownOne = run.ads().interstitial;
  run.h.frames(1);
  EXPECT_EQ(run.count("HandleAdClosed event received"), 1);
  EXPECT_FALSE(sameAdvert(shownOne, run.ads().interstitial));
  EXPECT_FALSE(run.ads().interstitial->IsLoaded());
  run.ads().showVantorAd();  // not loaded yet: requests once more, shows nothing
  EXPECT_FALSE(run.shown(vantor::kInterstitialView));
  // Timed from the request made by the call just above, which replaced the advert once more and so
  // restarted the wait.
  run.seconds(1.1);
  run.ads().showVantorAd();
  EXPECT_TRUE(run.shown(vantor::kInterstitialView));
  run.h.frames(1);
  // One opening for each of the two adverts that appeared; the attempt without a load adds none.
  EXPECT_EQ(run.count("HandleAdOpened event received"), 2);
}

// Visiting the banner ends in the same closed handler as an interstitial, so an interstitial that
// was loaded and unshown is replaced as well.
TEST(AdsControl, ABannerClosedEventAlsoReplacesTheInterstitial) {
  AdsRun run("sim");
  run.h.open("Start");
  run.seconds(1.5);
  ASSERT_TRUE(run.ads().interstitial->IsLoaded());
  std::weak_ptr<InterstitialAd> before = run.ads().interstitial;
  run.ads().bannerView->Show();  // as the pack panel does
  ASSERT_TRUE(run.click(vantor::kBannerView));
  // The extra 0.1 s lets the closed event arrive but is too short for the new interstitial to
  // load, so the expected list ends with the close.
  run.seconds(vantor::kBannerVisitSeconds + 0.1);
  EXPECT_EQ(run.controllerLines(),
            (std::vector<std::string>{"Vantor inited -------------", "HandleAdLoaded event received",
                                      "HandleAdLoaded event received", "HandleRewardBasedVideoLoaded event received",
                                      "HandleAdOpened event received", "HandleAdLeavingApplication event received",
                                      "HandleAdClosed event received"}));
  EXPECT_FALSE(sameAdvert(before, run.ads().interstitial));
}

// Creates two more controllers by hand and loads the scene twice more. Afterwards there must be
// one controller, one banner and one log line per event; a leftover subscription would show as a
// doubled line.
TEST(AdsControl, ASecondInstanceRemovesItselfWithoutBannerOrSubscriptions) {
  AdsRun run("sim");
  run.h.open("Start");
  createAdControlObject(run.e());
  createAdControlObject(run.e());
  run.h.frames(1);
  run.e().loadScene("Start");
  run.h.frames(1);
  run.e().loadScene("Start");
  run.seconds(3);
  auto live = run.e().liveObjects();
  auto named = [&](const std::string& n) {
    return std::count_if(live.begin(), live.end(), [&](GameObject* o) { return o->name == n; });
  };
  EXPECT_EQ(named("AdControl"), 1);
  EXPECT_EQ(named(vantor::kBannerView), 1);
  EXPECT_EQ(run.count("Vantor inited -------------"), 1);
  EXPECT_EQ(run.countStarting("Vantor Ads: "), 3) << "one request of each kind";
  EXPECT_EQ(run.count("HandleAdLoaded event received"), 2);
  EXPECT_EQ(run.count("HandleRewardBasedVideoLoaded event received"), 1);
}

// Covers variables that are unset, set, and set to an empty string; the empty one must fall back
// to the default just like the unset one.
TEST(AdsControl, UnitIdentifiersComeFromTheEnvironmentOrTheDefaults) {
  struct Case {
    const char* banner;
    const char* interstitial;
    const char* rewarded;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {nullptr,
       nullptr,
       nullptr,
       {"Vantor Ads: rewarded video request for vantor-rewarded-0001",
        "Vantor Ads: banner request for vantor-banner-0001",
        "Vantor Ads: interstitial request for vantor-interstitial-0001"}},
      {"house-b",
       "house-i",
       "",
       {"Vantor Ads: rewarded video request for vantor-rewarded-0001", "Vantor Ads: banner request for house-b",
        "Vantor Ads: interstitial request for house-i"}},
  };
  for (const Case& c : cases) {
    // Set before the game is built and restored after it is gone, since r, i and b are destroyed
    // later than run.
    ScopedEnv b("TROTTAWAY_AD_BANNER_UNIT", c.banner), i("TROTTAWAY_AD_INTERSTITIAL_UNIT", c.interstitial),
        r("TROTTAWAY_AD_REWARDED_UNIT", c.rewarded);
    AdsRun run("sim");
    run.h.open("Start");
    run.h.frames(1);
    std::vector<std::string> requests;
    for (auto& l : run.e().log.lines())
      if (l.rfind("Vantor Ads: ", 0) == 0) requests.push_back(l);
    EXPECT_EQ(requests, c.requests);
  }
}

// Makes the same hint check twice, before and after the video has loaded. Only the second may open
// the offer and stop the game.
TEST(AdsHints, NoHintsAndALoadedVideoOfferTheVideo) {
  AdsRun run("sim");
  run.openGame(0);
  run.h.frames(1);
  run.e().callOperation("ShowHintCheck");  // no video yet: nothing happens
  EXPECT_FALSE(run.shown("Msg_WatchVideo"));
  EXPECT_FALSE(GameControl::control->isStop);
  run.seconds(vantor::kRewardedLoadSeconds);
  ASSERT_TRUE(run.ads().rewardedVideoReady());
  run.e().callOperation("ShowHintCheck");
  EXPECT_TRUE(run.shown("Msg_WatchVideo"));
  EXPECT_TRUE(GameControl::control->isStop);
}

TEST(AdsHints, AWatchedVideoGivesExactlyOneHintAndTheEarnedMessageForTwoSeconds) {
  AdsRun run("sim");
  run.openGame(0);
  run.seconds(1.6);
  run.e().callOperation("ShowHintCheck");
  ASSERT_TRUE(run.click("WatchVideoButton"));
  ASSERT_TRUE(run.shown(vantor::kVideoView));
  // Stops at the reward, so the waits below measure the message: still there after 1.9 s, gone
  // after 2.1 s.
  ASSERT_TRUE(run.runUntil("HandleRewardBasedVideoRewarded event received for 1 hint"));
  EXPECT_EQ(run.savedHints(), 1);
  EXPECT_EQ(GameControl::control->Hintstext->text, "x1");
  EXPECT_FALSE(run.shown(vantor::kVideoView));
  EXPECT_TRUE(run.shown("Msg_VideoCompleted"));
  run.seconds(1.9);
  EXPECT_TRUE(run.shown("Msg_VideoCompleted"));
  run.seconds(0.2);
  EXPECT_FALSE(run.shown("Msg_VideoCompleted"));
  EXPECT_EQ(run.savedHints(), 1);
  EXPECT_TRUE(run.ads().rewardedVideoReady()) << "the next video is requested on close and has loaded";
  auto lines = run.controllerLines();
  // The last five lines cover this one video and the load of its successor; the start-up lines
  // before them are cut off.
  std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
                      "HandleRewardBasedVideoRewarded event received for 1 hint",
                      "HandleRewardBasedVideoClosed event received", "HandleRewardBasedVideoLoaded event received"}));
}

// Reaches the offer through ClickAddHint and closes the video after a second. The 6 s wait
// outlasts the countdown, so a late reward would show, and it also gives the next video time to
// load.
TEST(AdsHints, ClosingTheVideoEarlyGivesNothingAndRequestsTheNextOne) {
  AdsRun run("sim");
  run.openGame(0);
  run.seconds(1.6);
  run.e().callOperation("ClickAddHint");
  ASSERT_TRUE(run.click("WatchVideoButton"));
  run.seconds(1);
  ASSERT_TRUE(run.click(vantor::kVideoView));
  ASSERT_TRUE(run.click(vantor::kVideoClose));
  run.seconds(6);
  EXPECT_EQ(run.savedHints(), 0);
  EXPECT_EQ(run.countStarting("HandleRewardBasedVideoRewarded"), 0);
  EXPECT_FALSE(run.shown("Msg_VideoCompleted"));
  auto lines = run.controllerLines();
  std::vector<std::string> tail(lines.end() - 5, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "HandleRewardBasedVideoOpened event received", "HandleRewardBasedVideoStarted event received",
                      "HandleRewardBasedVideoLeftApplication event received",
                      "HandleRewardBasedVideoClosed event received", "HandleRewardBasedVideoLoaded event received"}));
}

// Calls the handler directly with adverts off, so no client event interferes. The amount and type
// affect only the log line: 2.5 coins and 100 of an empty type both raise the saved hints from 2
// to 3.
TEST(AdsHints, TheRewardLineWritesTheAmountAsADecimalAndAlwaysGivesOneHint) {
  struct Case {
    double amount;
    const char* type;
    const char* line;
  };
  const Case cases[] = {
      {1, "hint", "HandleRewardBasedVideoRewarded event received for 1 hint"},
      {2.5, "coins", "HandleRewardBasedVideoRewarded event received for 2.5 coins"},
      {0.1, "hint", "HandleRewardBasedVideoRewarded event received for 0.1 hint"},
      {100, "", "HandleRewardBasedVideoRewarded event received for 100 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    AdsRun run("off");
    run.openGame(2);
    run.h.frames(1);
    run.ads().HandleRewardBasedVideoRewarded(nullptr, {"", c.type, c.amount});
    EXPECT_EQ(run.count(c.line), 1);
    EXPECT_EQ(run.savedHints(), 3);
    EXPECT_TRUE(run.shown("Msg_VideoCompleted"));
  }
}

// The hint lives in the settings: a reward that arrives on another screen is still credited and saved.
TEST(AdsHints, ARewardWithNoPlayScreenIsStillCreditedAndSaved) {
  AdsRun run("off");
  run.h.open("Start");
  run.h.frames(1);
  run.ads().HandleRewardBasedVideoRewarded(nullptr, {"", "hint", 1});
  EXPECT_EQ(run.count("HandleRewardBasedVideoRewarded event received for 1 hint"), 1);
  // No hint count is set in this test, so 4 is the starting count of 3 plus the one hint.
  EXPECT_EQ(run.savedHints(), 4);
}

// With adverts off the three advert pointers are null, and the controller's calls must still be
// harmless. The game then has to go back to the start screen with no advert line in the log and no
// advert view.
TEST(AdsOff, NoClientAndTheGameStillWorks) {
  AdsRun run("off");
  run.openGame(0);
  run.seconds(3);
  AdControl& ads = run.ads();
  EXPECT_EQ(ads.bannerView, nullptr);
  EXPECT_EQ(ads.interstitial, nullptr);
  EXPECT_EQ(ads.rewardBasedVideo, nullptr);
  ads.showVantorAd();
  ads.loadVantorAd();
  ads.showRewardedVideo();
  ads.RemoveBannerAD();
  EXPECT_FALSE(ads.rewardedVideoReady());
  run.e().callOperation("ShowHintCheck");
  EXPECT_FALSE(run.shown("Msg_WatchVideo"));
  run.e().callOperation("Back");
  run.seconds(1);
  EXPECT_EQ(run.e().sceneName(), "Start");
  EXPECT_EQ(run.countStarting("Vantor"), 0);
  EXPECT_EQ(run.countStarting("Handle"), 0);
  for (const char* view : {vantor::kBannerView, vantor::kInterstitialView, vantor::kVideoView})
    EXPECT_EQ(run.e().findAny(view), nullptr) << view;
}

TEST(AdsEndToEnd, AFailingNetworkLogsTheRewardedFailureOnceAndNeverRetries) {
  test::TempDir dir;
  std::string log = dir.path() + "/run.log";
  // Paths are quoted for the shell and the console output is discarded, since the test reads the
  // log file. At 60 frames a second, 900 frames are 15 s.
  std::string cmd = std::string("'") + TROTTAWAY_BINARY + "' --headless --ads fail --frames 900 --data-dir '" +
                    dir.path() + "' --log '" + log + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string text = test::readText(log);
  auto occurrences = [&](const std::string& s) {
    int n = 0;
    // Moving on by one character after a match finds the next one even if the two overlap.
    for (auto p = text.find(s); p != std::string::npos; p = text.find(s, p + 1)) ++n;
    return n;
  };
  // The newlines on both sides demand the complete line. The looser search after it must also find
  // one, which rules out a second failure with a different message.
  EXPECT_EQ(occurrences("\nHandleRewardBasedVideoFailedToLoad event received with message: " + kNoFill + "\n"), 1)
      << text;
  EXPECT_EQ(occurrences("HandleRewardBasedVideoFailedToLoad"), 1) << text;
  EXPECT_EQ(occurrences("Vantor Ads: rewarded video request"), 1) << text;
  EXPECT_EQ(occurrences("\nVantor inited -------------\n"), 1) << text;
}

}  // namespace
}  // namespace tw
