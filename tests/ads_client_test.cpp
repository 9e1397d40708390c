// The simulated advertising client on a bare engine: load delays, queued events, the three advert views.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_client.h"
#include "platform/ads_client_sim.h"
#include "platform/engine.h"

namespace tw {
namespace {

// Every event an advert raised, in order, with its sender and arguments.
struct Recorded {
  std::string event;
  const void* sender;
  AdEventArgs args;
};

// Drives a simulated client by hand on a 60 frames a second clock. A test picks a network mode
// with use(), creates adverts through the helpers, which attach a recorder to their events, and
// then pumps frames and compares the recorded names. Views are looked up by object name and
// clicked at their screen position, so the tests see what a player would.
class AdsClient_ : public ::testing::Test {
 protected:
  void SetUp() override {
    e.log.setEcho(false);
    e.registerScene("Empty", [](Engine&) {});
    e.openScene("Empty");
  }
  // A fresh client; the views of an earlier one are removed first.
  void use(AdNetworkMode mode) {
    client.reset();
    for (GameObject* o : e.liveObjects()) e.destroy(o);
    e.step();
    client = makeSimulatedAdsClient(e, mode);
  }
  AdHandler record(const std::string& event) {
    // The label is the test's own short name, copied into the handler. The handler also holds this
    // fixture, whose events list it appends to.
    return [this, event](const void* sender, const AdEventArgs& args) { events.push_back({event, sender, args}); };
  }
  // Drops senders and arguments, so that a whole sequence can be compared with one list of names.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto& r : events) out.push_back(r.event);
    return out;
  }
  // One frame: the engine's step, then the client's pump as the controller does it.
  void pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      e.step();
      client->pump();
    }
  }
  // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just below a
  // whole number does not lose one: 1.5 s gives 90 frames.
  void pumpSeconds(double s) { pump(static_cast<int>(s * 60 + 0.5)); }
  bool shown(const char* name) const { return e.find(name) != nullptr; }
  bool click(const char* name) {
    GameObject* o = e.find(name);
    // Clicks at the centre of the view's rectangle instead of calling its handler, so the engine
    // decides what lies there. A missing object gives false.
    return o && BackendAccess::uiClickAt(e, e.screenRectOf(*o).center());
  }
  std::shared_ptr<BannerView> banner(const std::string& unit = "b") {
    auto b = client->CreateBanner(unit, AdSize::SmartBanner, AdPosition::Bottom);
    b->OnAdLoaded.push_back(record("loaded"));
    b->OnAdFailedToLoad.push_back(record("failed"));
    b->OnAdOpening.push_back(record("opening"));
    b->OnAdClosed.push_back(record("closed"));
    b->OnAdLeavingApplication.push_back(record("leaving"));
    return b;
  }
  std::shared_ptr<InterstitialAd> interstitial(const std::string& unit = "i") {
    auto a = client->CreateInterstitial(unit);
    a->OnAdLoaded.push_back(record("loaded"));
    a->OnAdFailedToLoad.push_back(record("failed"));
    a->OnAdOpening.push_back(record("opening"));
    a->OnAdClosed.push_back(record("closed"));
    a->OnAdLeavingApplication.push_back(record("leaving"));
    return a;
  }
  RewardBasedVideoAd& video() {
    RewardBasedVideoAd& v = client->RewardBasedVideoInstance();
    v.OnAdLoaded.push_back(record("loaded"));
    v.OnAdFailedToLoad.push_back(record("failed"));
    v.OnAdOpening.push_back(record("opening"));
    v.OnAdStarted.push_back(record("started"));
    v.OnAdRewarded.push_back(record("rewarded"));
    v.OnAdClosed.push_back(record("closed"));
    v.OnAdLeavingApplication.push_back(record("leaving"));
    return v;
  }
  // Brings the video to the loaded state and forgets the "loaded" event, so a test's expected list
  // starts with what Show causes.
  RewardBasedVideoAd& loadedVideo() {
    RewardBasedVideoAd& v = video();
    v.LoadAd(AdsClient::BuildRequest(), "r");
    pumpSeconds(vantor::kRewardedLoadSeconds);
    EXPECT_TRUE(v.IsLoaded());
    events.clear();
    return v;
  }
  std::shared_ptr<InterstitialAd> loadedInterstitial() {
    auto a = interstitial();
    a->LoadAd(AdsClient::BuildRequest());
    pumpSeconds(vantor::kInterstitialLoadSeconds);
    EXPECT_TRUE(a->IsLoaded());
    events.clear();
    return a;
  }

  // Declared before the client, so it is destroyed after it: the client is built on this engine.
  Engine e;
  std::unique_ptr<AdsClient> client;
  std::vector<Recorded> events;
};

using AdsClientLoad = AdsClient_;
using AdsClientVideo = AdsClient_;
using AdsClientInterstitial = AdsClient_;
using AdsClientBanner = AdsClient_;

// One row of the load table: the advert kind, network mode and unit to ask for, then the delay in
// seconds and the event and message expected. The message is empty for a successful load.
struct LoadCase {
  const char* what;
  AdNetworkMode mode;
  std::string unit;
  double seconds;
  const char* event;
  const char* message;
};

// Runs the same steps for the three advert kinds by hiding their differences behind two functions,
// load and loaded. Besides success and refusal, the table has interstitial and video rows with an
// empty unit, which must fail after the usual delay even though the network is willing.
TEST_F(AdsClientLoad, EachAdvertAnswersOnceAfterItsDelayAndOnlyFromPump) {
  const char* noFill = "No fill: the simulated network refused the request";
  const LoadCase cases[] = {
      {"banner", AdNetworkMode::Simulated, "b", 0.5, "loaded", ""},
      {"banner", AdNetworkMode::Fail, "b", 0.5, "failed", noFill},
      {"interstitial", AdNetworkMode::Simulated, "i", 1.0, "loaded", ""},
      {"interstitial", AdNetworkMode::Fail, "i", 1.0, "failed", noFill},
      {"interstitial", AdNetworkMode::Simulated, "", 1.0, "failed", vantor::kNoUnitMessage},
      {"video", AdNetworkMode::Simulated, "r", 1.5, "loaded", ""},
      {"video", AdNetworkMode::Fail, "r", 1.5, "failed", noFill},
      {"video", AdNetworkMode::Simulated, "", 1.5, "failed", vantor::kNoUnitMessage},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.mode == AdNetworkMode::Fail ? " fail" : " sim") + " unit '" + c.unit + "'");
    use(c.mode);
    events.clear();
    std::shared_ptr<void> keep;
    const void* sender = nullptr;
    std::function<void()> load;
    std::function<bool()> loaded;
    if (std::string(c.what) == "banner") {
      auto b = banner(c.unit);
      keep = b, sender = static_cast<const BannerView*>(b.get());
      load = [b] { b->LoadAd(AdsClient::BuildRequest()); };
      // A banner is not asked whether it is loaded; its view on screen stands for that.
      loaded = [this] { return shown(vantor::kBannerView); };
    } else if (std::string(c.what) == "interstitial") {
      auto a = interstitial(c.unit);
      keep = a, sender = static_cast<const InterstitialAd*>(a.get());
      load = [a] { a->LoadAd(AdsClient::BuildRequest()); };
      loaded = [a] { return a->IsLoaded(); };
    } else {
      RewardBasedVideoAd* v = &video();
      sender = v;
      load = [v, c] { v->LoadAd(AdsClient::BuildRequest(), c.unit); };
      loaded = [v] { return v->IsLoaded(); };
    }
    load();
    load();  // a second request while the first is in flight is answered by the first
    EXPECT_TRUE(events.empty()) << "an event was raised inside LoadAd";
    // Stops one frame short of the delay: for 0.5 s that is 29 frames with no answer, and the 30th
    // below must bring it.
    pump(static_cast<int>(c.seconds * 60 + 0.5) - 1);
    EXPECT_TRUE(events.empty()) << "answered before its delay";
    EXPECT_FALSE(loaded());
    pump(1);
    ASSERT_EQ(names(), std::vector<std::string>{c.event});
    EXPECT_EQ(events[0].sender, sender);
    EXPECT_EQ(events[0].args.message, c.message);
    EXPECT_EQ(loaded(), std::string(c.event) == "loaded");
    // Long enough for the second request to be answered too, if it had been queued separately; the
    // count must stay at one.
    pumpSeconds(3);
    EXPECT_EQ(events.size(), 1u);
  }
}

// Checks the wait a caller can sleep for: infinity when idle, the remaining delay while loading.
// With a load of 0.5 s, 12 frames use up 0.2 s and the next 18 the rest, after which the client is
// idle again.
TEST_F(AdsClientLoad, TheClientTellsHowLongUntilItHasSomethingToDeliver) {
  use(AdNetworkMode::Simulated);
  const double nothing = std::numeric_limits<double>::infinity();
  EXPECT_EQ(client->secondsToNextEvent(), nothing);
  auto b = banner();
  b->LoadAd(AdsClient::BuildRequest());
  EXPECT_NEAR(client->secondsToNextEvent(), vantor::kBannerLoadSeconds, 1e-6);
  pump(12);
  EXPECT_NEAR(client->secondsToNextEvent(), vantor::kBannerLoadSeconds - 0.2, 1e-6);
  pump(18);
  EXPECT_EQ(names(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(client->secondsToNextEvent(), nothing);
}

// A window that sleeps until the client's next event, frame after frame, sees every change of the countdown.
TEST_F(AdsClientVideo, APlayingVideoIsDueAtEachChangeOfItsCountdown) {
  use(AdNetworkMode::Simulated);
  RewardBasedVideoAd& v = loadedVideo();
  v.Show();
  EXPECT_EQ(client->secondsToNextEvent(), 0) << "opening and started wait for the next pump";
  pump(1);
  auto countdown = [this] { return e.find(vantor::kVideoCountdown)->getComponent<UIText>()->text; };
  // Each pass makes one frame exactly as long as the reported wait, so a single pump must land on
  // the next change. On the last pass the video ends and its view is gone, so the countdown is not
  // read.
  for (int left = 4; left >= 0; --left) {
    double wait = client->secondsToNextEvent();
    ASSERT_GT(wait, 0.5);
    ASSERT_LE(wait, 1.0);
    e.deltaTime = wait;
    pump(1);
    if (left > 0) {
      EXPECT_EQ(countdown(), "Reward in " + std::to_string(left) + " s");
    }
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
  EXPECT_EQ(client->secondsToNextEvent(), std::numeric_limits<double>::infinity());
}

// Follows one video from Show to its end. Show puts the view up and uses up the load at once, but
// its events wait for the next pump.
TEST_F(AdsClientVideo, WatchedToTheEndGrantsTheRewardThenClosesItself) {
  use(AdNetworkMode::Simulated);
  RewardBasedVideoAd& v = loadedVideo();
  v.Show();
  EXPECT_TRUE(events.empty()) << "an event was raised inside Show";
  EXPECT_TRUE(shown(vantor::kVideoView));
  EXPECT_FALSE(v.IsLoaded());
  auto countdown = [this] { return e.find(vantor::kVideoCountdown)->getComponent<UIText>()->text; };
  EXPECT_EQ(countdown(), "Reward in 5 s");
  pump(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "started"}));
  pumpSeconds(4.5);
  EXPECT_EQ(countdown(), "Reward in 1 s");
  // Together with the 1 and 270 frames already pumped, this ends one frame before the video does:
  // for 5 s, 1 + 270 + 28 = 299 frames. The single frame after it must bring both the reward and
  // the close.
  pump(static_cast<int>(vantor::kVideoSeconds * 60) - 2 - 270);
  EXPECT_EQ(names().size(), 2u) << "rewarded before the countdown ran out";
  EXPECT_TRUE(shown(vantor::kVideoView));
  pump(1);
  ASSERT_EQ(names(), (std::vector<std::string>{"opening", "started", "rewarded", "closed"}));
  EXPECT_EQ(events[2].args.type, "hint");
  EXPECT_EQ(events[2].args.amount, 1.0);
  EXPECT_FALSE(shown(vantor::kVideoView));
  v.Show();  // the advert was used up
  pump(1);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(shown(vantor::kVideoView));
}

// Closes the video after 2 s and then waits 6 s more, past the point where the countdown would
// have run out, to show that no reward arrives late.
TEST_F(AdsClientVideo, ClosedEarlyGrantsNothing) {
  use(AdNetworkMode::Simulated);
  RewardBasedVideoAd& v = loadedVideo();
  v.Show();
  pumpSeconds(2);
  EXPECT_TRUE(click(vantor::kVideoView));  // a tap on the card follows the advert
  ASSERT_TRUE(click(vantor::kVideoClose));
  EXPECT_FALSE(shown(vantor::kVideoView));
  pumpSeconds(6);
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "started", "leaving", "closed"}));
}

// Without a finished load, Show must neither raise an event nor create a view, even after the time
// a video would take.
TEST_F(AdsClientVideo, ShowBeforeLoadingShowsNothing) {
  use(AdNetworkMode::Simulated);
  RewardBasedVideoAd& v = video();
  v.Show();
  pumpSeconds(6);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(e.findAny(vantor::kVideoView), nullptr);
}

// Show spends the load immediately, before "opening" is delivered, and the view goes away on the
// close click itself, before "closed". The second Show has no load behind it, so the event count
// stays at three.
TEST_F(AdsClientInterstitial, ShowsOncePerLoadAndTheCloseButtonEndsIt) {
  use(AdNetworkMode::Simulated);
  auto a = loadedInterstitial();
  a->Show();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(a->IsLoaded());
  EXPECT_TRUE(shown(vantor::kInterstitialView));
  pump(1);
  EXPECT_TRUE(click(vantor::kInterstitialView));
  pump(1);
  ASSERT_TRUE(click(vantor::kInterstitialClose));
  EXPECT_FALSE(shown(vantor::kInterstitialView));
  pump(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "leaving", "closed"}));
  a->Show();
  pump(1);
  EXPECT_FALSE(shown(vantor::kInterstitialView));
  EXPECT_EQ(events.size(), 3u);
}

// Drops the first advert 10 frames into its load. The 1.5 s that follow cover the answers of both
// adverts, so exactly one "loaded" from the second shows that the first one's was discarded.
TEST_F(AdsClientInterstitial, ADroppedAdvertRaisesNothingMore) {
  use(AdNetworkMode::Simulated);
  auto a = interstitial();
  a->LoadAd(AdsClient::BuildRequest());
  pump(10);
  // b is made while a still lives, so the two never share an address and the sender tells them apart.
  auto b = interstitial();
  a.reset();
  b->LoadAd(AdsClient::BuildRequest());
  pumpSeconds(1.5);
  ASSERT_EQ(names(), std::vector<std::string>{"loaded"});
  EXPECT_EQ(events[0].sender, static_cast<const InterstitialAd*>(b.get()));
}

// The scene is one full-screen button on layer 5. The same point is clicked twice: while the card
// is up the button must not count it, and after closing it must, which proves that the point does
// lie on the button.
TEST_F(AdsClientInterstitial, TheCardIsAboveTheSceneAndTakesItsTouches) {
  int sceneClicks = 0;
  e.registerScene("Busy", [&](Engine& en) {
    GameObject& c = en.createObject("SceneCanvas");
    auto& r = c.addComponent<UIRect>();
    r.stretch = true;
    r.layer = 5;
    c.addComponent<UIImage>();
    c.addComponent<UIButton>().onClick.push_back([&] { ++sceneClicks; });
  });
  use(AdNetworkMode::Simulated);
  auto a = loadedInterstitial();
  e.loadScene("Busy");
  pump(1);
  a->Show();
  BackendAccess::uiClickAt(e, {270, 540});
  EXPECT_EQ(sceneClicks, 0);
  ASSERT_TRUE(click(vantor::kInterstitialClose));
  BackendAccess::uiClickAt(e, {270, 540});
  EXPECT_EQ(sceneClicks, 1);
}

// Hide before the load is remembered: the load still reports, but the view waits for Show. The
// view must then outlive a scene change.
TEST_F(AdsClientBanner, ShowsWhenLoadedUnlessHiddenAndSurvivesSceneChanges) {
  use(AdNetworkMode::Simulated);
  auto b = banner();
  b->Hide();
  b->LoadAd(AdsClient::BuildRequest());
  pumpSeconds(1);
  EXPECT_EQ(names(), std::vector<std::string>{"loaded"});
  EXPECT_FALSE(shown(vantor::kBannerView));
  b->Show();
  ASSERT_TRUE(shown(vantor::kBannerView));
  ScreenRect r = e.screenRectOf(*e.find(vantor::kBannerView));
  // The banner spans the 540 pixel width, and its bottom edge meets the screen's at 1080, with y
  // counted from the top.
  EXPECT_FLOAT_EQ(r.w, 540);
  EXPECT_FLOAT_EQ(r.y + r.h, 1080);
  e.loadScene("Empty");
  pump(2);
  EXPECT_TRUE(shown(vantor::kBannerView));
  b->Hide();
  EXPECT_FALSE(shown(vantor::kBannerView));
}

// The tap raises "opening" and "leaving" in the next pump; "closed" follows by itself once the
// visit time has passed, with no further click.
TEST_F(AdsClientBanner, ATapOpensTheAdvertAndClosesOnReturn) {
  use(AdNetworkMode::Simulated);
  auto b = banner();
  b->LoadAd(AdsClient::BuildRequest());
  pumpSeconds(1);
  events.clear();
  ASSERT_TRUE(click(vantor::kBannerView));
  pump(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "leaving"}));
  pumpSeconds(vantor::kBannerVisitSeconds);
  EXPECT_EQ(names(), (std::vector<std::string>{"opening", "leaving", "closed"}));
}

// Destroys the banner 5 frames into its load, so its answer is still pending. The test keeps its
// pointer, and later calls to Show and LoadAd through it must have no effect.
TEST_F(AdsClientBanner, DestroyRemovesTheViewAndItsPendingEvents) {
  use(AdNetworkMode::Simulated);
  auto b = banner();
  b->LoadAd(AdsClient::BuildRequest());
  pump(5);
  b->Destroy();
  pumpSeconds(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(e.findAny(vantor::kBannerView), nullptr);
  b->Show();
  b->LoadAd(AdsClient::BuildRequest());
  pumpSeconds(1);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(e.findAny(vantor::kBannerView), nullptr);
}

}  // namespace
}  // namespace tw
