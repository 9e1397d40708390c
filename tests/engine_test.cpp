// Engine layer: frame order, timed sequences, destroy and scene changes, physics, camera, UI routing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/headless/input_script.h"

namespace tw {
namespace {

// Records its callbacks into a shared list.
class Recorder : public Component {
 public:
  // The list is borrowed from the test, so the engine must not step this component once the list
  // has gone out of scope. The id tells several recorders apart in one list.
  explicit Recorder(std::vector<std::string>* out, std::string id) : out_(out), id_(std::move(id)) {}
  void awake() override { out_->push_back(id_ + ".awake"); }
  void start() override { out_->push_back(id_ + ".start"); }
  void update() override { out_->push_back(id_ + ".update"); }

 private:
  std::vector<std::string>* out_;
  std::string id_;
};

// Notes the frame number at the start of its sequence, after a timed wait and after a one-frame
// wait, so a test can check how many frames each wait took.
class Sequencer : public Component {
 public:
  std::vector<long> marks;
  Task run(double seconds) {
    marks.push_back(engine().frameCount);
    co_await waitSeconds(seconds);
    marks.push_back(engine().frameCount);
    co_await nextFrame();
    marks.push_back(engine().frameCount);
  }
};

// A bare engine with no scenes: each test registers or builds what it needs and advances time
// itself, one frame for each step().
struct EngineTest : ::testing::Test {
  Engine e;
  EngineTest() { e.log.setEcho(false); }
};

TEST_F(EngineTest, CallbacksRunAwakeThenStartBeforeTheFirstUpdate) {
  std::vector<std::string> calls;
  e.registerScene("S", [&](Engine& en) { en.createObject("a").addComponent<Recorder>(&calls, "a"); });
  e.openScene("S");
  // openScene alone already wakes the component, while start waits for the first step.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake"}));
  e.step();
  e.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.awake", "a.start", "a.update", "a.update"}));
}

TEST_F(EngineTest, AComponentAddedLaterIsAwokenOnceBeforeItStarts) {
  std::vector<std::string> calls;
  GameObject* a = nullptr;
  e.registerScene("S", [&](Engine& en) { a = &en.createObject("a"); });
  e.openScene("S");
  for (int i = 0; i < 3; ++i) e.step();
  a->addComponent<Recorder>(&calls, "late");  // between frames, as a sequence or a callback would
  e.step();
  e.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"late.awake", "late.start", "late.update", "late.update"}));
  // One added by another's update is awoken in the next frame, and the first is not woken again.
  struct Adder : Component {
    std::vector<std::string>* out;
    explicit Adder(std::vector<std::string>* o) : out(o) {}
    void update() override {
      // The flag limits this to one recorder; without it every update would add another and the
      // expected list would keep growing.
      if (!added) gameObject().addComponent<Recorder>(out, "added");
      added = true;
    }
    bool added = false;
  };
  calls.clear();
  a->addComponent<Adder>(&calls);
  e.step();
  e.step();
  // The first step yields only late.update. In the second, added.awake and added.start come before
  // late.update although that component is older, because waking and starting are finished before
  // the updates begin.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"late.update", "added.awake", "added.start", "late.update", "added.update"}));
}

TEST_F(EngineTest, InactiveObjectsAreNotUpdatedAndNotFoundByName) {
  std::vector<std::string> calls;
  e.registerScene("S", [&](Engine& en) {
    GameObject& parent = en.createObject("parent");
    en.createObject("child", &parent).addComponent<Recorder>(&calls, "c");
    // Only the parent is switched off. The child keeps its own setting but counts as inactive
    // through the parent, so it is woken yet neither started nor updated.
    parent.setActive(false);
  });
  e.openScene("S");
  e.step();
  EXPECT_EQ(calls, (std::vector<std::string>{"c.awake"}));
  EXPECT_EQ(e.find("child"), nullptr);
  // findAny also returns inactive objects, which shows that the child exists and is merely hidden
  // from find.
  EXPECT_NE(e.findAny("child"), nullptr);
}

TEST_F(EngineTest, WaitSecondsResumesAfterThatManyFixedFrames) {
  Sequencer* seq = nullptr;
  e.registerScene("S", [&](Engine& en) { seq = &en.createObject("s").addComponent<Sequencer>(); });
  e.openScene("S");
  e.step();  // frame 0
  // One step has been made, so the sequence begins at frame 1. Its last mark is due at frame 32,
  // which the 40 steps below leave room for.
  seq->startCoroutine(seq->run(0.5));
  for (int i = 0; i < 40; ++i) e.step();
  ASSERT_EQ(seq->marks.size(), 3u);
  EXPECT_EQ(seq->marks[0], 1);
  EXPECT_EQ(seq->marks[1], 1 + 30);  // 0.5 s at 1/60 s a frame
  EXPECT_EQ(seq->marks[2], 1 + 31);
}

// A sequence that marks the frame count into a list the test owns, every frame until its object goes.
struct Ticker : Component {
  // Kept outside the component because the marks are read after the ticker has been freed. It must
  // be set before run() starts, which writes through it without a check.
  std::vector<long>* marks = nullptr;
  Task run() {
    // The loop has no exit of its own; the sequence ends only when the engine drops it along with
    // its object.
    for (;;) {
      marks->push_back(engine().frameCount);
      co_await nextFrame();
    }
  }
};

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrameAndStopsSequences) {
  // In its update at frame 3, destroys the ticker and then looks whether the ticker is still there.
  struct Destroyer : Component {
    ObjectId target;
    // Watches the memory without keeping it alive, whereas the handle above tells whether queries
    // still find the object. The test needs both answers, since they differ between the destroy
    // call and the end of the frame.
    std::weak_ptr<Component> targetTicker;
    bool stillThereInItsFrame = false;
    void update() override {
      if (engine().frameCount != 3) return;
      engine().destroy(target);
      // True only in the in-between state: the component is still allocated, but its object's
      // handle already reads as null.
      stillThereInItsFrame = !targetTicker.expired() && engine().get(target) == nullptr;
    }
  };
  std::vector<long> marks;
  Ticker* ticker = nullptr;
  Destroyer* destroyer = nullptr;
  e.registerScene("S", [&](Engine& en) {
    destroyer = &en.createObject("destroyer").addComponent<Destroyer>();
    ticker = &en.createObject("s").addComponent<Ticker>();
  });
  e.openScene("S");
  ticker->marks = &marks;
  ticker->startCoroutine(ticker->run());
  // A weak pointer, because a shared one would itself keep the ticker alive and the expiry checks
  // below could not pass.
  std::weak_ptr<Component> alive = ticker->weak_from_this();
  destroyer->target = ticker->gameObject().handle();
  destroyer->targetTicker = alive;
  // These steps are frames 0, 1 and 2, one mark each, so the next step is the frame 3 in which the
  // destroyer acts.
  for (int i = 0; i < 3; ++i) e.step();
  const std::vector<long> beforeDestroy = marks;
  ASSERT_EQ(beforeDestroy.size(), 3u);

  e.step();  // frame 3
  EXPECT_TRUE(destroyer->stillThereInItsFrame) << "the object was freed inside the frame that destroyed it";
  EXPECT_TRUE(alive.expired()) << "the object outlived the end of its frame";
  EXPECT_EQ(marks, beforeDestroy) << "the sequence was stepped in the frame its object was destroyed";
  // More frames after the object is gone, to show that its sequence is not picked up again later.
  for (int i = 0; i < 3; ++i) e.step();
  EXPECT_EQ(marks, beforeDestroy);
  EXPECT_EQ(e.find("s"), nullptr);

  // Queued between frames: absent to every query at once, still in memory until the next frame ends, and its
  // sequence is not stepped in that frame.
  marks.clear();
  e.registerScene("T", [&](Engine& en) { ticker = &en.createObject("t").addComponent<Ticker>(); });
  e.openScene("T");
  ticker->marks = &marks;
  ticker->startCoroutine(ticker->run());
  e.step();
  e.step();
  // Watches the second ticker from here on; the pointer to the first has already expired.
  alive = ticker->weak_from_this();
  const std::vector<long> queued = marks;
  e.destroy(e.find("t"));
  EXPECT_FALSE(alive.expired());
  EXPECT_EQ(e.find("t"), nullptr);
  // The ticker's object was the only one in scene T, so nothing live remains although its memory
  // is still held.
  EXPECT_TRUE(e.liveObjects().empty());
  e.step();
  EXPECT_TRUE(alive.expired());
  EXPECT_EQ(marks, queued);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChangesOthersDoNot) {
  e.registerScene("A", [](Engine& en) {
    en.createObject("scene-a");
    en.dontDestroyOnLoad(en.createObject("keeper"));
  });
  e.registerScene("B", [](Engine& en) { en.createObject("scene-b"); });
  e.openScene("A");
  // Unlike openScene, which switches at once, loadScene only asks for the change, so scene A is
  // still whole on the next line.
  e.loadScene("B");
  EXPECT_NE(e.find("scene-a"), nullptr);  // switches only at the end of the frame
  e.step();
  EXPECT_EQ(e.sceneName(), "B");
  EXPECT_EQ(e.find("scene-a"), nullptr);
  EXPECT_NE(e.find("keeper"), nullptr);
  EXPECT_NE(e.find("scene-b"), nullptr);
}

TEST_F(EngineTest, BackgroundLoadReportsProgressThenSwitches) {
  e.registerScene("A", [](Engine&) {});
  e.registerScene("B", [](Engine& en) { en.createObject("b"); });
  e.openScene("A");
  auto op = e.loadSceneAsync("B");
  // One step must leave the load under way: some progress, but not complete, and scene A still
  // current.
  e.step();
  EXPECT_GT(op->progress, 0.0f);
  EXPECT_LT(op->progress, 1.0f);
  EXPECT_EQ(e.sceneName(), "A");
  // The limit of 60 frames makes a load that never finishes fail the checks below instead of
  // hanging the test.
  for (int i = 0; i < 60 && !op->isDone; ++i) e.step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(e.sceneName(), "B");
}

TEST_F(EngineTest, UnknownSceneIsLoggedAndIgnored) {
  e.registerScene("A", [](Engine&) {});
  e.openScene("A");
  // A wrong name must not leave the engine without a scene: the request is dropped with a log line
  // and A stays open.
  e.loadScene("Nowhere");
  e.step();
  EXPECT_EQ(e.sceneName(), "A");
  EXPECT_TRUE(e.log.contains("Scene 'Nowhere' is not registered"));
}

TEST_F(EngineTest, OrthographicCameraConvertsBothWays) {
  GameObject& cam = e.createObject("Main Camera");
  cam.position = {0, 0, -10};
  cam.addComponent<Camera>().orthographicSize = 6;  // 540x1080: 90 pixels per unit
  // The screen centre (270, 540) is the world origin here, and screen y grows downwards while
  // world y grows upwards. So x is (360 - 270) / 90 = 1 and y is (540 - 630) / 90 = -1. The other
  // way, (-1, 2) gives 270 - 90 = 180 and 540 - 180 = 360.
  Vec3 w = e.screenToWorld({360, 630});
  EXPECT_FLOAT_EQ(w.x, 1);
  EXPECT_FLOAT_EQ(w.y, -1);
  auto px = e.worldToScreen({-1, 2, 0});
  ASSERT_TRUE(px);
  EXPECT_FLOAT_EQ(px->x, 180);
  EXPECT_FLOAT_EQ(px->y, 360);
}

TEST_F(EngineTest, PerspectiveCameraShrinksFartherThings) {
  GameObject& cam = e.createObject("Main Camera");
  cam.position = {0, 0, -10};
  auto& c = cam.addComponent<Camera>();
  c.orthographic = false;
  c.fieldOfView = 60;
  // The camera stands at z -10 and looks towards positive z, so the first point is 5 units away
  // and the second 10.
  EXPECT_GT(BackendAccess::pixelsPerUnitAt(e, {0, 0, -5}), BackendAccess::pixelsPerUnitAt(e, {0, 0, 0}));
  EXPECT_FALSE(e.worldToScreen({0, 0, -11}).has_value());  // behind the camera
  // A pixel alone does not fix a depth. The round trip works because the point lies at z 0, the
  // plane that screenToWorld returns to here.
  Vec3 w = e.screenToWorld(*e.worldToScreen({1.5f, -2, 0}));
  EXPECT_NEAR(w.x, 1.5f, 1e-4);
  EXPECT_NEAR(w.y, -2, 1e-4);
}

TEST_F(EngineTest, LineCastsHitBoxes) {
  GameObject& box = e.createObject("box");
  box.position = {2, 1, 0};
  box.addComponent<BoxCollider>().size = {1, 1, 1};
  auto line = e.linecast3D({2, 1, -5}, {2, 1, 5});
  ASSERT_TRUE(line);
  // The box is 1 deep around z 0, so a line coming from z -5 meets its near face at -0.5.
  EXPECT_NEAR(line->point.z, -0.5f, 1e-5);
  // The box covers x from 1.5 to 2.5, so a line along x 0 passes beside it.
  EXPECT_FALSE(e.linecast3D({0, 0, -5}, {0, 0, 5}));
  box.setActive(false);
  EXPECT_FALSE(e.linecast3D({2, 1, -5}, {2, 1, 5}));
}

TEST_F(EngineTest, ClickReachesTheTopmostWidgetAndBlockersSwallowIt) {
  int under = 0, over = 0;
  GameObject& canvas = e.createObject("Canvas");
  canvas.addComponent<UIRect>().stretch = true;
  GameObject& b = e.createObject("Button", &canvas);
  auto& r = b.addComponent<UIRect>();
  r.size = {400, 200};
  b.addComponent<UIButton>().onClick.push_back([&] { ++under; });
  Vec2 center = e.screenRectOf(b).center();
  EXPECT_FLOAT_EQ(center.x, 270);
  EXPECT_TRUE(BackendAccess::uiClickAt(e, center));
  EXPECT_EQ(under, 1);

  GameObject& top = e.createObject("Popup");
  auto& tr = top.addComponent<UIRect>();
  tr.stretch = true;
  tr.layer = 1;
  // An image that is a raycast target takes the click even without a button. uiClickAt then
  // returns false, as no widget acted, and the button below is not reached.
  top.addComponent<UIImage>().raycastTarget = true;
  EXPECT_FALSE(BackendAccess::uiClickAt(e, center));
  EXPECT_EQ(under, 1);
  // Child of the popup with no layer of its own set, yet it has to win over both the popup's image
  // and the button beneath.
  GameObject& ok = e.createObject("Ok", &top);
  ok.addComponent<UIRect>().size = {100, 100};
  ok.addComponent<UIButton>().onClick.push_back([&] { ++over; });
  EXPECT_TRUE(BackendAccess::uiClickAt(e, center));
  EXPECT_EQ(over, 1);
  // Hiding the popup takes its Ok button along, so the same point reaches the first button again.
  top.setActive(false);
  EXPECT_TRUE(BackendAccess::uiClickAt(e, center));
  EXPECT_EQ(under, 2);
}

TEST_F(EngineTest, TouchPressAndReleaseOnTheSameWidgetClicksIt) {
  int clicks = 0;
  GameObject& b = e.createObject("Button");
  b.addComponent<UIRect>().size = {200, 200};
  b.addComponent<UIButton>().onClick.push_back([&] { ++clicks; });
  Vec2 c = e.screenRectOf(b).center();
  e.input.touches = {{0, c, TouchPhase::Began}};
  e.step();
  e.input.beginFrame();
  // Changes the touch left from the frame before: beginFrame keeps the touches, so finger and
  // position stay the same and only the phase moves on.
  e.input.touches[0].phase = TouchPhase::Ended;
  e.step();
  EXPECT_EQ(clicks, 1);
  // Pressed elsewhere, released on the button: no click.
  e.input.beginFrame();
  e.input.touches = {{0, {5, 5}, TouchPhase::Began}};
  e.step();
  e.input.beginFrame();
  // The release alone is on the button. A click needs the press there too, so the count stays at
  // 1.
  e.input.touches = {{0, c, TouchPhase::Ended}};
  e.step();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EngineTest, TogglesFlipAndTellListeners) {
  GameObject& t = e.createObject("Toggle");
  t.addComponent<UIRect>().size = {100, 100};
  t.addComponent<UIImage>();
  auto& tg = t.addComponent<UIToggle>();
  tg.onSprite = "on";
  tg.offSprite = "off";
  std::vector<bool> seen;
  tg.onValueChanged.push_back([&](bool v) { seen.push_back(v); });
  BackendAccess::uiClickAt(e, e.screenRectOf(t).center());
  // A new toggle starts switched on, so the first click turns it off and the image takes the off
  // sprite.
  EXPECT_FALSE(tg.isOn);
  EXPECT_EQ(t.component<UIImage>().sprite, "off");
  // Sets the value silently: the listener's list still holds only the false from the click.
  tg.setIsOnWithoutNotify(true);
  EXPECT_EQ(seen, std::vector<bool>{false});
}

TEST_F(EngineTest, DumpListsLiveObjectsWithWhatTheyShow) {
  GameObject& o = e.createObject("Label");
  o.addComponent<UIRect>();
  o.addComponent<UIText>().text = "L7";
  GameObject& l = e.createObject("Line");
  auto& lr = l.addComponent<LineRenderer>();
  lr.points = {{1, 2, 0}};
  lr.startColor = {0, 0.478f, 1, 0.6f};
  // Destroyed with no frame stepped, so it is merely queued, yet the dump must already leave it
  // out: two objects, not three.
  e.destroy(&e.createObject("Gone"));
  auto j = BackendAccess::dumpScene(e);
  ASSERT_EQ(j["objects"].size(), 2u);
  EXPECT_EQ(j["objects"][0]["text"], "L7");
  // Points are dumped as x, y, z arrays and colours as r, g, b, a, so [0][1] is the first point's
  // y and [2] the blue part.
  EXPECT_EQ(j["objects"][1]["line"]["points"][0][1], 2.0);
  EXPECT_FLOAT_EQ(j["objects"][1]["line"]["startColor"][2].get<float>(), 1.0f);
}

TEST(InputScript, ParsesEveryCommand) {
  auto r = parseInputScript(
      "# comment\n"
      "at 3 touch began 10 20\n"
      "\n"
      "at 4 mouse up 1.5 2\n"
      "at 5 call GoToSelectLevel 3\n"
      "at 6 click Level (12)\n"
      "at 7 screenshot out.png\n"
      "at 8 dump out.json\n");
  auto* cmds = std::get_if<std::vector<ScriptCommand>>(&r);
  ASSERT_TRUE(cmds);
  ASSERT_EQ(cmds->size(), 6u);
  EXPECT_EQ((*cmds)[0].frame, 3);
  EXPECT_EQ((*cmds)[0].line, 2);
  EXPECT_EQ((*cmds)[0].phase, TouchPhase::Began);
  EXPECT_EQ((*cmds)[1].mouse, ScriptCommand::MouseAction::Up);
  EXPECT_EQ((*cmds)[2].name, "GoToSelectLevel");
  EXPECT_EQ((*cmds)[2].arg, "3");
  // click takes the rest of the line as the name, spaces and brackets included, whereas call
  // splits off an argument after the operation's name.
  EXPECT_EQ((*cmds)[3].name, "Level (12)");
  EXPECT_EQ((*cmds)[5].kind, ScriptCommand::Kind::Dump);
}

TEST(InputScript, RefusesMalformedLinesNamingTheLine) {
  struct Case {
    const char* text;
    int line;
  };
  const Case cases[] = {
      {"at 1 touch began 1 2\nat x call Go\n", 2},
      {"at 1 touch wiggle 1 2\n", 1},
      {"at 1 touch began 1\n", 1},
      {"at 1 mouse down a b\n", 1},
      {"at -1 call Go\n", 1},
      {"touch began 1 2\n", 1},
      {"at 1 fly\n", 1},
      {"at 1 click\n", 1},
      {"\n\nat 1 call\n", 3},
  };
  for (const Case& c : cases) {
    auto r = parseInputScript(c.text);
    auto* err = std::get_if<ScriptError>(&r);
    // Stops the test here if a bad script was accepted, since the lines below read through the
    // pointer.
    ASSERT_TRUE(err) << c.text;
    EXPECT_EQ(err->line, c.line) << c.text;
    EXPECT_FALSE(err->message.empty());
  }
}

}  // namespace
}  // namespace tw
