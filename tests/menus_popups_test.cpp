// Small behaviours: swipe directions, gliding to a target, delayed self-destruction, popups, toggle groups;
// and the paged level selector.
#include <gtest/gtest.h>

#include "harness.h"
#include "ui/popups.h"
#include "menus/select_level.h"

namespace tw {
namespace {

// Fixture for the small components: a test creates the objects it needs, drives them by touches,
// frames or direct calls, and reads the state they end in. The harness is a member, so each test
// gets an engine of its own and leaves nothing behind for the next.
class MenusPopups : public ::testing::Test {
 protected:
  Engine& e() { return *h.engine; }
  test::EngineHarness h;  // 540 x 1080, no scene: the tests build what they need
};

// Swipes written in the component's own frame: pixels with y measured from the bottom of the screen.
TEST_F(MenusPopups, SwipeDirectionsAreMeasuredWithYFromTheBottom) {
  struct Case {
    const char* what;
    std::vector<std::pair<TouchPhase, Vec2>> touches;
    const char *log1, *log2;
  };
  using P = TouchPhase;
  // The first text is the vertical result and the second the horizontal one; "-" means the label
  // was left alone. The diagonal moves 200 right and 300 up, so both are written. A move of 50
  // equals the threshold and writes nothing, 51 does. Out and back ends where it began: the net
  // distance from Began to Ended counts, not the path.
  const Case cases[] = {
      {"up", {{P::Began, {100, 100}}, {P::Ended, {100, 400}}}, "Up", "-"},
      {"down", {{P::Began, {100, 400}}, {P::Ended, {100, 100}}}, "Down", "-"},
      {"right", {{P::Began, {100, 500}}, {P::Ended, {300, 500}}}, "-", "Right"},
      {"left", {{P::Began, {300, 500}}, {P::Ended, {100, 500}}}, "-", "Left"},
      {"diagonal", {{P::Began, {100, 100}}, {P::Ended, {300, 400}}}, "Up", "Right"},
      {"exactly the threshold", {{P::Began, {100, 100}}, {P::Ended, {150, 150}}}, "-", "-"},
      {"just over it", {{P::Began, {100, 100}}, {P::Ended, {151, 151}}}, "Up", "Right"},
      {"out and back",
       {{P::Began, {100, 100}}, {P::Moved, {100, 600}}, {P::Moved, {400, 100}}, {P::Ended, {100, 100}}},
       "-",
       "-"},
      {"not lifted", {{P::Began, {100, 100}}, {P::Moved, {100, 600}}, {P::Stationary, {100, 600}}}, "-", "-"},
      {"cancelled", {{P::Began, {100, 100}}, {P::Canceled, {100, 600}}}, "-", "-"},
  };
  for (const Case& c : cases) {
    GameObject& o = e().createObject("Swipe");
    auto& sw = o.addComponent<swipDetect>();
    sw.minSwipeDistX = sw.minSwipeDistY = 50;
    auto& log1 = e().createObject("Log1").addComponent<UIText>();
    auto& log2 = e().createObject("Log2").addComponent<UIText>();
    log1.text = log2.text = "-";
    sw.Log1 = &log1;
    sw.Log2 = &log2;
    // touchPixel wants y from the top, so the table's y is flipped: 100 from the bottom of a 1080
    // pixel screen goes in as 980.
    for (auto& [phase, p] : c.touches) h.touchPixel(phase, {p.x, e().screenHeight - p.y});
    EXPECT_EQ(log1.text, c.log1) << c.what;
    EXPECT_EQ(log2.text, c.log2) << c.what;
    // The detector points at both labels, so all three go together. A detector left over from this
    // case would still be there for the next case's touches.
    e().destroy(&o);
    e().destroy(&log1.gameObject());
    e().destroy(&log2.gameObject());
    h.frames(1);
  }
}

TEST_F(MenusPopups, AFingerMovingUpTheScreenSwipesUp) {
  auto& sw = e().createObject("Swipe").addComponent<swipDetect>();
  auto& log1 = e().createObject("Log1").addComponent<UIText>();
  auto& log2 = e().createObject("Log2").addComponent<UIText>();
  sw.Log1 = &log1;
  sw.Log2 = &log2;
  // Engine y falls from 900 to 300 as the finger rises, with no flip as in the table above. A
  // component that read y the wrong way round would report "Down" here. x stays at 270, so no
  // horizontal direction is reported.
  h.touchPixel(TouchPhase::Began, {270, 900});  // engine pixels: origin top left
  h.touchPixel(TouchPhase::Moved, {270, 600});
  h.touchPixel(TouchPhase::Ended, {270, 300});
  EXPECT_EQ(log1.text, "Up");
  EXPECT_EQ(log2.text, "");
}

TEST_F(MenusPopups, FlyToMeterClosesInWithoutPassingTheTarget) {
  GameObject& target = e().createObject("Meter");
  target.position = {4, -2, 0};
  GameObject& o = e().createObject("Flyer");
  o.addComponent<FlyToMeter>().meter = &target;

  e().deltaTime = 1.0;  // t capped at 1: on the target in one frame
  h.frames(1);
  EXPECT_EQ(o.position, target.position);

  // A frame of 1/60 s covers 0.025 of the remaining way, which is 1.5 times the frame time: 0.1 in
  // x and -0.05 in y. A full second would give 1.5, hence the cap in the step above.
  o.position = {0, 0, 0};
  e().deltaTime = 1.0 / 60;
  h.frames(1);
  EXPECT_FLOAT_EQ(o.position.x, 4 * 0.025f);
  EXPECT_FLOAT_EQ(o.position.y, -2 * 0.025f);
  float last = (target.position - o.position).length();
  // Each frame covers a fraction of what is left, so the distance shrinks but does not reach zero.
  // After 300 frames about 0.0005 of it remains, still enough for a float step to show; far more
  // frames could stall the strict comparison.
  for (int i = 0; i < 300; ++i) {
    h.frames(1);
    float d = (target.position - o.position).length();
    ASSERT_LT(d, last);
    ASSERT_LE(o.position.x, 4.0f);
    ASSERT_GE(o.position.y, -2.0f);
    last = d;
  }
}

TEST_F(MenusPopups, DestroySelfRemovesItsObjectHalfASecondAfterItStarts) {
  GameObject& o = e().createObject("Ephemeral");
  // The child carries no component, so it can only vanish along with its parent.
  e().createObject("Child", &o);
  o.addComponent<destroySelf>();
  h.frames(1);  // starts at time 0
  // With frames of a sixtieth of a second, 28 of them make 0.467 s, just short of the half second,
  // and two more reach it. Another frame time would need other counts.
  h.frames(28);
  EXPECT_NE(e().findAny("Ephemeral"), nullptr) << e().time;
  h.frames(2);
  EXPECT_EQ(e().findAny("Ephemeral"), nullptr) << e().time;
  EXPECT_EQ(e().findAny("Child"), nullptr);
}

TEST_F(MenusPopups, PopupOpensClosesAndTogglesThroughItsActiveState) {
  GameObject& o = e().createObject("Popup");
  auto& p = o.addComponent<SettingsPopup>();
  // These are direct calls that need no frame, so checkEnable can switch the object back on while
  // it is inactive.
  p.Close();
  EXPECT_FALSE(o.activeSelf());
  p.checkEnable();
  EXPECT_TRUE(o.activeSelf());
  p.checkEnable();
  EXPECT_FALSE(o.activeSelf());
  // Open sets the state instead of flipping it, so a second call changes nothing.
  p.Open();
  p.Open();
  EXPECT_TRUE(o.activeSelf());
  p.checkEnable();
  p.checkEnable();
  EXPECT_TRUE(o.activeSelf());
}

TEST_F(MenusPopups, ToggleGroupReportsTheFirstToggleThatIsOn) {
  GameObject& g = e().createObject("Group");
  auto& group = g.addComponent<UIToggleGroup>();
  std::vector<UIToggle*> t;
  for (int i = 0; i < 3; ++i) {
    t.push_back(&e().createObject("Toggle" + std::to_string(i), &g).addComponent<UIToggle>());
    t.back()->setIsOnWithoutNotify(false);
    group.toggles.push_back(t.back());
  }
  EXPECT_EQ(toggleGroup::GetActive(&group), nullptr);
  t[1]->setIsOnWithoutNotify(true);
  EXPECT_EQ(toggleGroup::GetActive(&group), t[1]);
  // With all three on, the list order decides: t[1] went on first, yet t[0] is reported.
  t[2]->setIsOnWithoutNotify(true);
  t[0]->setIsOnWithoutNotify(true);
  EXPECT_EQ(toggleGroup::GetActive(&group), t[0]);
  EXPECT_EQ(toggleGroup::GetActive(nullptr), nullptr);
}

// A scene of 30 labels and two arrows with the paged selector.
class MenusSelectLevel : public ::testing::Test {
 protected:
  // The scene is registered as a builder and built when opened, which is when sel gets its value;
  // the component belongs to the engine. The frame at the end lets it start, so a test body sees
  // the state after startup.
  void SetUp() override {
    h.engine->registerScene("SelectLevelPage", [this](Engine& e) {
      createPersistentObjects(e);
      for (int i = 0; i < SelectLevel::kSlots; ++i) e.createObject("Text" + std::to_string(i)).addComponent<UIText>();
      GameObject& o = e.createObject("Selector");
      sel = &o.addComponent<SelectLevel>();
      sel->totalPages = 9;  // replaced when the component starts
      sel->LevelLeft = &e.createObject("LevelLeft");
      sel->LevelRight = &e.createObject("LevelRight");
    });
    h.open("SelectLevelPage");
    h.frames(1);
  }
  std::string label(int i) { return h.engine->find("Text" + std::to_string(i))->component<UIText>().text; }
  test::EngineHarness h;
  SelectLevel* sel = nullptr;
};

TEST_F(MenusSelectLevel, ShowsThePageLabelsAndArrows) {
  EXPECT_EQ(sel->totalPages, 4);
  struct Case {
    int page, startLevel;
    bool left, right;
  };
  // Page p starts at level (p - 1) * 30 + 1, so page 4 starts at 91 and ends at 120. The test sets
  // page and start level itself and has to keep the two in step.
  const Case cases[] = {{1, 1, false, true}, {2, 31, true, true}, {3, 61, true, true}, {4, 91, true, false}};
  for (const Case& c : cases) {
    sel->currentPage = c.page;
    sel->currentStartLevel = c.startLevel;
    sel->showLevels();
    for (int i = 0; i < 30; ++i) ASSERT_EQ(label(i), std::to_string(c.startLevel + i)) << c.page << " " << i;
    EXPECT_EQ(sel->LevelLeft->activeSelf(), c.left) << c.page;
    EXPECT_EQ(sel->LevelRight->activeSelf(), c.right) << c.page;
  }
}

TEST_F(MenusSelectLevel, StartLevelSelectsBySlotAndLoadsThePlaySceneWithoutALockCheck) {
  sel->currentStartLevel = 31;
  // Slots count from 0, so slot 4 on the page starting at 31 is level 31 + 4 = 35.
  sel->StartLevel(4);
  EXPECT_EQ(h.settings().SelectedLevel, 35);  // locked in a fresh save
  h.frames(1);
  EXPECT_EQ(h.engine->sceneName(), "Game3D");
}

}  // namespace
}  // namespace tw
