// Which frames a window may leave out: what asks the engine for a frame, the loop that waits when nothing does,
// and the screens that come to rest or keep moving.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "game/tutorial_hand.h"
#include "harness.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/frame_runner.h"
#include "ui/shake.h"

namespace tw {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// Asks for a frame from update() while `frames` is above 0, or for one `in` seconds ahead.
struct Asker : Component {
  int frames = 0;
  std::optional<double> in;
  void update() override {
    if (frames > 0) {
      --frames;
      engine().requestFrame();
    }
    if (in) engine().requestFrameIn(*in);
  }
};

// Sets `target` shown or hidden in its first update.
struct Shower : Component {
  GameObject* target = nullptr;
  bool show = true;
  void update() override {
    if (target) target->setActive(show);
    target = nullptr;
  }
};

// Starts `make` as a sequence in start().
struct Runner : Component {
  std::function<Task()> make;
  void start() override { startCoroutine(make()); }
};

Task waitFor(double s) { co_await waitSeconds(s); }
Task waitAFrameThenEnd() { co_await nextFrame(); }
Task waitForever() {
  WaitUntil never{[] { return false; }};
  co_await never;
}

struct StillEngine : ::testing::Test {
  Engine e;
  StillEngine() {
    e.log.setEcho(false);
    e.registerScene("Other", [](Engine&) {});
  }
  void frames(int n) {
    FrameLoop loop;
    loop.maxFrames = e.frameCount + n;
    runFrames(e, loop);
  }
  // An object in state `from`, set to `to` by a component in the coming frame.
  void showing(bool from, bool to) {
    GameObject& o = e.createObject("panel");
    o.setActive(from);
    frames(2);
    auto& s = e.createObject("shower").addComponent<Shower>();
    s.target = &o;
    s.show = to;
  }
  Runner& running(std::function<Task()> make) {
    auto& r = e.createObject("runner").addComponent<Runner>();
    r.make = std::move(make);
    return r;
  }
};

TEST_F(StillEngine, ASceneThatMovesNothingAsksForNothingAfterItsFirstFrames) {
  e.createObject("plain").addComponent<UIText>().text = "still";
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), 0) << "the first frame is always wanted";
  frames(1);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), kNever);
  frames(3);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), kNever);
}

// Each case sets something up, runs one frame, and reads what the engine then wants.
struct AskCase {
  const char* what;
  std::function<void(StillEngine&)> setUp;
  double wanted;  // seconds after the frame
};

TEST_F(StillEngine, EachKindOfAskWantsTheFrameItNeeds) {
  const AskCase cases[] = {
      {"a component asking for the next frame",
       [](StillEngine& t) { t.e.createObject("a").addComponent<Asker>().frames = 5; }, 0},
      {"a component asking for a frame in 2 s",
       [](StillEngine& t) { t.e.createObject("a").addComponent<Asker>().in = 2; }, 2},
      {"an ask that is not a number is taken as at once",
       [](StillEngine& t) { t.e.createObject("a").addComponent<Asker>().in = std::nan(""); }, 0},
      {"a sequence waiting 0.5 s", [](StillEngine& t) { t.running([] { return waitFor(0.5); }); }, 0.5},
      {"a sequence waiting for the next frame", [](StillEngine& t) { t.running(waitAFrameThenEnd); }, 0},
      {"a sequence waiting for a condition", [](StillEngine& t) { t.running(waitForever); }, 0},
      {"a sequence whose object is destroyed",
       [](StillEngine& t) {
         Runner& r = t.running(waitForever);
         t.frames(1);
         t.e.destroy(&r.gameObject());
       },
       kNever},
      {"an object shown", [](StillEngine& t) { t.showing(false, true); }, 0},
      {"an object hidden", [](StillEngine& t) { t.showing(true, false); }, 0},
      {"an object set to the state it has", [](StillEngine& t) { t.showing(true, true); }, kNever},
      {"a scene loading", [](StillEngine& t) { t.e.loadSceneAsync("Other"); }, 0},
      {"a held touch",
       [](StillEngine& t) {
         t.e.input.touches = {{0, {10, 10}, TouchPhase::Began}};
       },
       0},
      {"a held mouse button", [](StillEngine& t) { t.e.input.mouseHeld[0] = true; }, 0},
  };
  for (const AskCase& c : cases) {
    SCOPED_TRACE(c.what);
    e.openScene("Other");  // none of the last case's objects, sequences or load
    e.input = Input{};
    frames(2);
    c.setUp(*this);
    e.step();  // stepped directly: the loop would reset the held input
    double wanted = BackendAccess::secondsUntilFrameWanted(e);
    if (std::isinf(c.wanted)) EXPECT_EQ(wanted, kNever);
    else EXPECT_NEAR(wanted, c.wanted, 1e-3);
  }
}

TEST_F(StillEngine, ASequenceTimerCountsDownWithTheFramesAndEndsTheAsk) {
  running([] { return waitFor(0.5); });
  frames(1);
  EXPECT_NEAR(BackendAccess::secondsUntilFrameWanted(e), 0.5, 1e-3);
  frames(12);  // 0.2 s
  EXPECT_NEAR(BackendAccess::secondsUntilFrameWanted(e), 0.3, 1e-3);
  frames(18);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), kNever) << "the sequence is over";
}

TEST_F(StillEngine, AnAskLastsForTheNextFrameOnly) {
  auto& a = e.createObject("a").addComponent<Asker>();
  a.frames = 2;
  frames(1);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), 0);
  frames(1);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), 0);
  frames(1);
  EXPECT_EQ(BackendAccess::secondsUntilFrameWanted(e), kNever);
}

// A backend that counts frames and records each wait it is asked for.
struct WaitRecorder : Backend {
  std::vector<double> waits;
  int polled = 0;
  void pollEvents(Engine& engine) override {
    engine.input.beginFrame();
    ++polled;
  }
  void present(Engine&) override {}
  bool screenshot(Engine&, const std::string&) override { return false; }
  double frameTime() override { return 1.0 / 60.0; }
  void waitForEvent(double seconds) override { waits.push_back(seconds); }
};

TEST_F(StillEngine, AWindowLoopWaitsOutEachStillStretchAndSteppingLoopsNeverWait) {
  auto& a = e.createObject("a").addComponent<Asker>();
  a.frames = 2;
  running([] { return waitFor(0.5); });
  WaitRecorder backend;
  FrameLoop loop;
  loop.backend = &backend;
  loop.waitWhenStill = true;
  loop.maxFrames = 4;
  EXPECT_EQ(runFrames(e, loop), 4);
  // Frames 0 to 2 were asked for; before frame 3 only the sequence's timer is left (0.5 s less the two frames
  // it has been stepped in).
  ASSERT_EQ(backend.waits.size(), 1u);
  EXPECT_NEAR(backend.waits[0], 0.5 - 2.0 / 60, 1e-3);

  backend.waits.clear();
  loop.maxFrames = e.frameCount + 3;
  bool busy = true;
  loop.busy = [&] { return busy; };
  runFrames(e, loop);
  EXPECT_TRUE(backend.waits.empty()) << "a busy loop steps every frame";

  loop.busy = nullptr;
  loop.waitWhenStill = false;
  loop.maxFrames = e.frameCount + 3;
  runFrames(e, loop);
  EXPECT_TRUE(backend.waits.empty()) << "a loop that does not wait when still steps every frame";
  EXPECT_EQ(e.frameCount, 10);
}

TEST_F(StillEngine, TheOneFrameStepStopsWhereTheLoopWouldAndWaitsOnlyWhenStill) {
  WaitRecorder backend;
  FrameLoop loop;
  loop.backend = &backend;
  loop.waitWhenStill = true;
  loop.maxFrames = 2;
  EXPECT_EQ(secondsStill(e, loop), 0) << "before the first frame";
  EXPECT_TRUE(stepFrame(e, loop));
  EXPECT_EQ(secondsStill(e, loop), kNever);
  EXPECT_TRUE(stepFrame(e, loop));
  EXPECT_EQ(backend.waits, std::vector<double>{kNever});
  EXPECT_FALSE(stepFrame(e, loop)) << "the frame limit";
  EXPECT_EQ(backend.polled, 2);
}

// The shipped screens, stepped as a window would step them (1/60 s frames), with the default advertising.
struct Screens : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h = std::make_unique<test::EngineHarness>(540, 1080, "sim");
  Engine& e() { return *h->engine; }
  double wanted() { return BackendAccess::secondsUntilFrameWanted(e()); }
  // Frames for `seconds`; true when every one of them asked for the next.
  bool askedThroughout(double seconds) {
    bool all = true;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h->frames(1);
      all = all && wanted() == 0;
    }
    return all;
  }
  // Frames until nothing asks any more (at most `seconds`); the seconds it took, or -1.
  double settles(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h->frames(1);
      if (std::isinf(wanted())) return i / 60.0;
    }
    return -1;
  }
};

TEST_F(Screens, TheStartScreenMovesWhileItsFireworkLastsAndThenRests) {
  h->open("Start");
  EXPECT_TRUE(askedThroughout(3)) << "the firework";
  EXPECT_GE(settles(8), 0);
  h->frames(60);
  EXPECT_EQ(wanted(), kNever) << "it stays at rest";
}

TEST_F(Screens, TheLevelGridRestsAndItsPagesSlideToTheirPlace) {
  h->open("Start");
  ASSERT_GE(settles(10), 0);
  ASSERT_TRUE(e().callOperation("GoToSelectLevel", "1"));
  EXPECT_GE(settles(2), 0);
  ASSERT_TRUE(e().callOperation("NextPage"));
  EXPECT_TRUE(askedThroughout(0.1)) << "the page slides";
  EXPECT_GE(settles(3), 0) << "and stops";
}

TEST_F(Screens, AFirstLevelKeepsItsHandMovingAndACompletedLevelRests) {
  h->open("Game3D", [](Settings& s) {
    s.SelectedPack = 1;
    s.SelectedLevel = 1;
  });
  EXPECT_TRUE(askedThroughout(3)) << "the tutorial hand, resting at the ends of its route too";
  ASSERT_NE(e().find("TutorialHand"), nullptr);
  ASSERT_TRUE(e().callOperation("AutoSolving"));
  EXPECT_GE(settles(10), 0);
  EXPECT_EQ(e().find("TutorialHand"), nullptr) << "the hand leaves with the bus it started from";
  EXPECT_NE(e().find("Msg_LevelCompleted"), nullptr);
}

TEST_F(Screens, TheToolScreensRest) {
  for (const char* scene : {"TransferRawToLevel", "CreateLevels", "Create", "Auto"}) {
    SCOPED_TRACE(scene);
    h = std::make_unique<test::EngineHarness>(540, 1080, "sim");
    h->open(scene);
    EXPECT_GE(settles(4), 0);
  }
}

TEST_F(Screens, AShakingWidgetAsksUntilItRests) {
  h->open("Start");
  ASSERT_GE(settles(10), 0);
  GameObject& button = e().createObject("Shaken");
  button.addComponent<UIRect>();
  h->frames(2);
  shake(button);
  EXPECT_TRUE(askedThroughout(Shake::kDuration - 0.05));
  EXPECT_GE(settles(0.2), 0);
  EXPECT_EQ(button.component<UIRect>().offset.x, 0);
}

}  // namespace
}  // namespace tw
