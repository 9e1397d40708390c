// Start screen: panels and banner per operation, texts, pack counts, the level grid's faces and locks, level
// launch with the loading bar, the pager, the sound switch and the firework look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ui/shake.h"
#include "ads/ad_control.h"
#include "rules/board.h"
#include "harness.h"
#include "menus/set_level_number.h"
#include "menus/start_control.h"
#include "rules/save_record.h"

namespace tw {
namespace {

// Records what the start screen asks of the banner.
class FakeBanner : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {}
  void Show() override { visible = true; }
  void Hide() override { visible = false; }
  void Destroy() override {}
  // Empty until Show or Hide is called. A comparison with false therefore holds only after a real
  // Hide, not when the banner was never addressed.
  std::optional<bool> visible;
};

// Levels 1 to `done` completed, the next one open, the rest locked.
void setProgress(Settings& s, int pack, int done) {
  // Entry k belongs to level k + 1. With done = 5, entries 0 to 4 are 1, entry 5 (level 6) is 0
  // and the rest are -1; with done = 300 no level is left open. The pack must be one that has
  // progress, since the result is dereferenced.
  auto& p = *s.progressOf(pack);
  for (int k = 0; k < kLevelsPerPack; ++k) p[k] = k < done ? 1 : k == done ? 0 : -1;
}

// Opens the start scene on settings prepared by the test, drives it by named operations and taps,
// and reads objects by name. The harness sits behind a pointer so that a loop can replace it with
// a new engine; open must then be called again, because sc points into the old one.
class StartScreen : public ::testing::Test {
 protected:
  void open(const std::function<void(Settings&)>& before = {}) {
    h->open("Start", [&](Settings& s) {
      // The fake goes in together with the prepared settings, so that the calls the screen makes
      // while starting are already recorded.
      AdControl::control->bannerView = banner;
      if (before) before(s);
    });
    h->frames(1);
    GameObject* o = h->engine->findAny("StartControl");
    ASSERT_NE(o, nullptr);
    sc = o->getComponent<StartControl>();
  }
  Engine& e() { return *h->engine; }
  // findAny also reaches inactive objects, which the checks on hidden panels rely on. The name
  // must exist in the scene.
  GameObject& obj(const std::string& name) {
    GameObject* o = e().findAny(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Reads the object's own flag, which says nothing about whether its parents are active.
  bool shown(const std::string& name) { return obj(name).activeSelf(); }
  std::string text(const std::string& name) { return obj(name).component<UIText>().text; }
  std::string face(int level) { return obj(levelName(level)).component<UIImage>().sprite; }
  bool lockShown(int level) { return obj(levelName(level)).findChild("Lock")->activeSelf(); }
  static std::string levelName(int n) { return "Level (" + std::to_string(n) + ")"; }
  // A finger down and up at the screen centre of a live object.
  void tap(const std::string& name) {
    GameObject* o = e().find(name);
    ASSERT_NE(o, nullptr) << name;
    // The tap goes in as a screen position and not as a call on the object, so the touch has to
    // find its target as a real finger would.
    Vec2 c = *BackendAccess::screenCenterOf(e(), *o);
    h->touchPixel(TouchPhase::Began, c);
    h->touchPixel(TouchPhase::Ended, c);
  }
  bool onScreen(const GameObject& o) {
    ScreenRect r = e().screenRectOf(o);
    return r.x >= 0 && r.y >= 0 && r.x + r.w <= e().screenWidth && r.y + r.h <= e().screenHeight;
  }
  // Not the opposite of onScreen: a rectangle that straddles an edge is neither. One that just
  // touches the edge from outside counts as off.
  bool offScreen(const GameObject& o) {
    ScreenRect r = e().screenRectOf(o);
    return r.x + r.w <= 0 || r.x >= e().screenWidth || r.y + r.h <= 0 || r.y >= e().screenHeight;
  }

  std::unique_ptr<test::EngineHarness> h = std::make_unique<test::EngineHarness>();
  std::shared_ptr<FakeBanner> banner = std::make_shared<FakeBanner>();
  StartControl* sc = nullptr;
};

TEST_F(StartScreen, FirstStartShowsTheStartPanelWithThePickupCountAndNoBanner) {
  open([](Settings& s) { s.pickups = 57; });
  EXPECT_TRUE(shown("StartUI"));
  EXPECT_FALSE(shown("SelectPackUI"));
  EXPECT_FALSE(shown("SelectLevelUI"));
  EXPECT_FALSE(shown("SoundUI"));
  EXPECT_EQ(text("Pickups"), "57");
  EXPECT_EQ(banner->visible, false);
}

TEST_F(StartScreen, EachShowOperationSetsItsPanelsAndTheBanner) {
  struct Case {
    const char* op;
    bool start, pack, level, sound, bannerShown;
  };
  // The order is deliberate: beginning at the start panel, the six calls make each possible move
  // between the three panels once, so a panel left open by the one before would show.
  const Case cases[] = {
      {"ShowSelectPackUI", false, true, false, true, true}, {"ShowSelectLevelUI", false, false, true, true, true},
      {"ShowStartUI", true, false, false, false, false},    {"ShowSelectLevelUI", false, false, true, true, true},
      {"ShowSelectPackUI", false, true, false, true, true}, {"ShowStartUI", true, false, false, false, false}};
  open();
  for (const Case& c : cases) {
    ASSERT_TRUE(e().callOperation(c.op)) << c.op;
    EXPECT_EQ(shown("StartUI"), c.start) << c.op;
    EXPECT_EQ(shown("SelectPackUI"), c.pack) << c.op;
    EXPECT_EQ(shown("SelectLevelUI"), c.level) << c.op;
    EXPECT_EQ(shown("SoundUI"), c.sound) << c.op;
    EXPECT_EQ(banner->visible, c.bannerShown) << c.op;
  }
}

TEST_F(StartScreen, EveryOperationIsBoundByName) {
  open();
  for (const char* op :
       {"ShowStartUI", "ShowSelectPackUI", "GoToSelectLevel", "ShowSelectLevelUI", "changeSettingsOptionbyValue",
        "CheckSoundSetting", "PlayClickSound", "NextPage", "PreviousPage", "ShowPage"})
    EXPECT_TRUE(e().hasOperation(op)) << op;
}

TEST_F(StartScreen, ButtonsOpenThePanelsTheyName) {
  open();
  tap("StartButton");
  EXPECT_TRUE(shown("SelectPackUI"));
  tap("PackButton4");
  EXPECT_TRUE(shown("SelectLevelUI"));
  EXPECT_EQ(h->settings().SelectedPack, 4);
  tap("LevelBackButton");
  EXPECT_TRUE(shown("SelectPackUI"));
  tap("PackBackButton");
  EXPECT_TRUE(shown("StartUI"));
  // Four taps, four clicks: forward through two buttons and back through two.
  EXPECT_EQ(std::count(e().playedSounds.begin(), e().playedSounds.end(), "Click"), 4);
}

TEST_F(StartScreen, TextsComeFromTheWordingTableInTheSystemLanguage) {
  // Has to be set before open, so that the screen starts in this language.
  h->engine->systemLanguage = "zh_TW";
  open();
  EXPECT_EQ(text("startText"), "開始遊戲");
  EXPECT_EQ(text("Language"), "中文");
  EXPECT_EQ(text("CorvaleTitleText"), "Trottaway");
  EXPECT_EQ(text("SelectChallengeTitle"), "選擇等級");
  EXPECT_EQ(text("SelectLevelTitle"), "選擇關卡");
  const char* packs[] = {"練習", "入門", "簡單", "中等", "困難", "極限"};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(text("Pack" + std::to_string(k)), packs[k - 1]) << k;
}

TEST_F(StartScreen, PackPanelCountsCompletedLevelsAfreshEachTime) {
  // The counts include the edges: none, one, one short of full, and full.
  const int done[6] = {0, 17, 300, 1, 299, 5};
  const char* texts[6] = {"CountPracticeText", "CountEntranceText", "CountEasyText",
                          "CountMediumText",   "CountHardText",     "CountExtremeText"};
  open([&](Settings& s) {
    for (int p = 1; p <= 6; ++p) setProgress(s, p, done[p - 1]);
  });
  // The second round catches counters that are not reset before counting: pack 2 would then show
  // 34 instead of 17.
  for (int round = 0; round < 2; ++round) {
    e().callOperation("ShowSelectPackUI");
    for (int p = 1; p <= 6; ++p) {
      EXPECT_EQ(text(texts[p - 1]), std::to_string(done[p - 1]) + "/300") << p;
      EXPECT_EQ(sc->counterOf(p), done[p - 1]) << p;
    }
  }
  EXPECT_EQ(sc->CountEntrance, 17);
}

// The pack panel and the grid count completed levels one way: values above zero (a save never holds others; the
// reader brings them into range).
TEST_F(StartScreen, PackPanelAndGridCountCompletedLevelsAlike) {
  // These values go straight into the settings and do not pass through the reader. 1 and 2 count
  // as completed, -2 and 0 do not, which makes 2. Level 3 holds -2 and still gets the open face
  // without a lock, unlike a level at -1.
  open([](Settings& s) {
    auto& p = *s.progressOf(2);
    p[0] = 1;
    p[1] = 2;
    p[2] = -2;
    p[3] = 0;
  });
  e().callOperation("ShowSelectPackUI");
  EXPECT_EQ(text("CountEntranceText"), "2/300");
  e().callOperation("GoToSelectLevel", "2");
  EXPECT_EQ(text("LevelCount"), "(2/300)");
  EXPECT_EQ(face(2), "EntranceDoneBackground");
  EXPECT_EQ(face(3), "EntranceBackground");
  EXPECT_FALSE(lockShown(3));
}

TEST_F(StartScreen, GoToSelectLevelSelectsThePackAndNamesIt) {
  const char* names[] = {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"};
  open();
  for (int p = 1; p <= 6; ++p) {
    e().callOperation("GoToSelectLevel", std::to_string(p));
    EXPECT_EQ(h->settings().SelectedPack, p);
    EXPECT_TRUE(shown("SelectLevelUI"));
    EXPECT_EQ(text("PackNameText"), names[p - 1]);
  }
}

TEST_F(StartScreen, APackOutsideTheRangeKeepsTheNameAndCountsNothing) {
  open([](Settings& s) { setProgress(s, 1, 12); });
  e().callOperation("GoToSelectLevel", "1");
  ASSERT_EQ(text("LevelCount"), "(12/300)");
  // There is no pack 7, so the count drops to 0, while the name and the buttons stay as pack 1
  // left them.
  e().callOperation("GoToSelectLevel", "7");
  EXPECT_EQ(text("PackNameText"), "Practice");
  EXPECT_EQ(text("LevelCount"), "(0/300)");
  EXPECT_EQ(face(5), "PracticeDoneBackground");  // the buttons keep what they showed
  // Level 5 still wears the done face of pack 1, but a leftover face must not be enough to start a
  // level.
  tap(levelName(5));
  EXPECT_FALSE(shown("StatusBar"));
}

TEST_F(StartScreen, BackFromTheGameOpensTheLevelPanelOfThatPackOnThePageOfTheLevelPlayed) {
  // Level 45 lies on page (45 - 1) / 30 + 1 = 2. With 100 levels completed the first open one is
  // 101, on page 4, so landing on page 2 shows that the level played takes precedence.
  open([](Settings& s) {
    s.isFromGame = true;
    s.SelectedPack = 3;
    s.SelectedLevel = 45;
    setProgress(s, 3, 100);
  });
  EXPECT_TRUE(shown("SelectLevelUI"));
  EXPECT_TRUE(shown("SoundUI"));
  EXPECT_FALSE(shown("StartUI"));
  EXPECT_EQ(banner->visible, true);
  EXPECT_FALSE(h->settings().isFromGame);
  EXPECT_EQ(text("PackNameText"), "Easy");
  EXPECT_EQ(text("LevelCount"), "(100/300)");
  EXPECT_EQ(sc->levelPager->currentPage, 2);
  EXPECT_TRUE(onScreen(obj(levelName(45))));

  // The flag is spent: a plain reload opens the start panel.
  e().openScene("Start");
  h->frames(1);
  EXPECT_TRUE(shown("StartUI"));
  EXPECT_FALSE(shown("SelectLevelUI"));
}

TEST_F(StartScreen, SoundToggleOffLogsSilencesClicksAndDoesNotSave) {
  open();
  // The sound switch is hidden on the start panel, so another panel is opened first. Removing the
  // save and clearing the sounds makes sure that whatever turns up later was caused by the toggle.
  e().callOperation("ShowSelectPackUI");
  std::filesystem::remove(savePath(e().dataPath));
  e().playedSounds.clear();
  tap("SoundSetting");
  EXPECT_FALSE(h->settings().IsSoundEnable);
  EXPECT_TRUE(e().log.contains("Sound On:False"));
  EXPECT_EQ(obj("SoundSetting").component<UIImage>().sprite, "IconSoundOff");
  e().callOperation("PlayClickSound");
  tap("PackBackButton");
  EXPECT_TRUE(e().playedSounds.empty());
  // A few frames give a save that was put off the chance to appear before the file is looked for.
  h->frames(5);
  EXPECT_FALSE(std::filesystem::exists(savePath(e().dataPath)));

  e().callOperation("ShowSelectPackUI");
  tap("SoundSetting");
  EXPECT_TRUE(h->settings().IsSoundEnable);
  EXPECT_TRUE(e().log.contains("Sound On:True"));
  // Exactly one click, from the tap that turned the sound on: the switch has already changed when
  // its own click is played. For the same reason, turning it off was silent.
  EXPECT_EQ(e().playedSounds, std::vector<std::string>{"Click"});
}

TEST_F(StartScreen, SoundToggleShowsTheSwitchWhenTheScreenStarts) {
  open([](Settings& s) { s.IsSoundEnable = false; });
  auto* toggle = obj("SoundSetting").getComponent<UIToggle>();
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(obj("SoundSetting").component<UIImage>().sprite, "IconSoundOff");
  EXPECT_FALSE(e().log.contains("Sound On:False"));  // set without telling the listeners
}

TEST_F(StartScreen, FireworkLookFollowsTheTableOfTenths) {
  open();
  struct Case {
    float r;
    int look;
  };
  // The look is the number of full tenths plus one, at most 10: 0.25 gives 2 + 1 = 3, and 1.0
  // would give 11 but stays at 10. The pairs around 0.1 and 0.9 pin down which side a border
  // belongs to.
  const Case cases[] = {{0.0f, 1},  {0.05f, 1},   {0.0999f, 1}, {0.1f, 2},   {0.25f, 3},
                        {0.55f, 6}, {0.8999f, 9}, {0.9f, 10},   {0.95f, 10}, {1.0f, 10}};
  for (const Case& c : cases) EXPECT_EQ(sc->fireworkFor(c.r).name, "firework" + std::to_string(c.look)) << c.r;
}

TEST_F(StartScreen, FireworkObjectTakesTheLookOfTheFirstRandomDrawAndShowsIt) {
  // Seeds whose first draw is below 0.1 and at least 0.9.
  for (int want : {1, 10}) {
    // Looks for the first seed whose opening draw gives the wanted look, using the same mapping as
    // the screen. No seed is written down, so a different generator would not break the test.
    std::uint64_t seed = 1;
    for (;; ++seed) {
      Random r(seed);
      int look = fireworkFrom(r.value());
      if (look == want) break;
    }
    h = std::make_unique<test::EngineHarness>();
    // The seed must be set before the scene opens, because the firework uses the first draw.
    // Anything that drew from the engine's random numbers earlier would shift the result.
    h->engine->random.setSeed(seed);
    open();
    auto* pr = obj("Firework").getComponent<ParticleRenderer>();
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(pr->material.name, "firework" + std::to_string(want)) << seed;
    h->frames(30);
    // An empty list would let the colour loop below pass without checking anything.
    ASSERT_FALSE(pr->particles.empty());
    const auto& colors = pr->material.colors;
    for (const Particle& p : pr->particles) EXPECT_NE(std::find(colors.begin(), colors.end(), p.color), colors.end());
  }
}

class LevelGrid : public StartScreen {};

TEST_F(LevelGrid, AFreshPackShowsLevelOneOpenAndTheRestLocked) {
  const char* open1[] = {"PracticeBackground", "EntranceBackground", "EasyBackground",
                         "MediumBackground",   "HardBackground",     "ExtremeBackground"};
  open();
  for (int p = 1; p <= 6; ++p) {
    e().callOperation("GoToSelectLevel", std::to_string(p));
    EXPECT_EQ(face(1), open1[p - 1]);
    EXPECT_FALSE(lockShown(1));
    // Assertions that stop at the first failure keep one broken rule from printing hundreds of
    // messages.
    for (int n = 2; n <= 300; ++n) {
      ASSERT_EQ(face(n), "LockBackground") << n;
      ASSERT_TRUE(lockShown(n)) << n;
    }
    EXPECT_EQ(text("LevelCount"), "(0/300)");
  }
}

TEST_F(LevelGrid, CompletedLevelsShowThePacksDoneFaceAndAreCounted) {
  open([](Settings& s) { setProgress(s, 4, 5); });
  e().callOperation("GoToSelectLevel", "4");
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(face(n), "MediumDoneBackground") << n;
    EXPECT_FALSE(lockShown(n)) << n;
  }
  // The border after five completed levels: level 6 is the one open level, and the locks begin at
  // 7.
  EXPECT_EQ(face(6), "MediumBackground");
  EXPECT_FALSE(lockShown(6));
  EXPECT_EQ(face(7), "LockBackground");
  EXPECT_TRUE(lockShown(7));
  EXPECT_EQ(text("LevelCount"), "(5/300)");
}

TEST_F(LevelGrid, AllThreeHundredButtonsAreLiveNumberedAndKnowTheirLevel) {
  open();
  e().callOperation("GoToSelectLevel", "1");
  for (int n = 1; n <= 300; ++n) {
    // find returns live objects, so the 300 buttons exist side by side, including those on pages
    // not in view; they are not thirty buttons given new numbers.
    GameObject* b = e().find(levelName(n));
    ASSERT_NE(b, nullptr) << n;
    ASSERT_NE(b->findChild("number"), nullptr) << n;
    ASSERT_NE(b->findChild("Lock"), nullptr) << n;
    EXPECT_EQ(b->findChild("number")->component<UIText>().text, std::to_string(n));
    ASSERT_NE(b->getComponent<setLevelNumber>(), nullptr) << n;
    EXPECT_EQ(levelNumberFromName(b->name), n);
  }
  EXPECT_EQ(e().find(levelName(301)), nullptr);
}

TEST_F(LevelGrid, TheGridIsRebuiltFromProgressEachTimeThePanelOpens) {
  open();
  e().callOperation("GoToSelectLevel", "1");
  ASSERT_EQ(face(1), "PracticeBackground");
  // Changes progress without telling the screen. The pack is not selected again afterwards, so the
  // new faces must come from opening the level panel itself.
  setProgress(h->settings(), 1, 1);
  e().callOperation("ShowSelectPackUI");
  e().callOperation("ShowSelectLevelUI");
  EXPECT_EQ(face(1), "PracticeDoneBackground");
  EXPECT_EQ(face(2), "PracticeBackground");
  EXPECT_EQ(text("LevelCount"), "(1/300)");
}

class LevelLaunch : public StartScreen {};

TEST_F(LevelLaunch, ATapStartsOnlyOpenAndCompletedLevels) {
  struct Case {
    int level;
    bool starts;
  };
  // With five levels completed, 6 is open, 7 is the first locked one and 300 the last. The 77 set
  // below is a marker: if it survives the tap, nothing was selected.
  const Case cases[] = {{7, false}, {300, false}, {6, true}, {3, true}, {1, true}};
  for (const Case& c : cases) {
    // A successful tap leaves the start scene, so each case begins with a new engine.
    h = std::make_unique<test::EngineHarness>();
    open([](Settings& s) {
      setProgress(s, 2, 5);
      s.SelectedLevel = 77;
    });
    e().callOperation("GoToSelectLevel", "2");
    // Brings the button into view before the tap: level 7 is on page (7 - 1) / 30 + 1 = 1, level
    // 300 on page 10.
    e().callOperation("ShowPage", std::to_string((c.level - 1) / 30 + 1));
    h->frames(60);  // let the page slide in
    tap(levelName(c.level));
    EXPECT_EQ(h->settings().SelectedLevel, c.starts ? c.level : 77) << c.level;
    EXPECT_EQ(shown("StatusBar"), c.starts) << c.level;
    h->frames(60);
    EXPECT_EQ(e().sceneName(), c.starts ? "Game3D" : "Start") << c.level;
  }
}

// A locked level answers a tap: its button swings sideways and comes back to rest where it was.
TEST_F(LevelLaunch, ATapOnALockedLevelShakesItsButtonAndLeavesItWhereItWas) {
  open([](Settings& s) { setProgress(s, 1, 5); });
  e().callOperation("GoToSelectLevel", "1");
  h->frames(60);
  UIRect& locked = *obj(levelName(9)).getComponent<UIRect>();
  UIRect& open = *obj(levelName(3)).getComponent<UIRect>();
  // Rest positions are read only after the 60 frames above, once the page has settled. Level 3 is
  // completed and serves as the control: its button must not move when another one is shaken.
  const Vec2 rest = locked.offset, openRest = open.offset;
  tap(levelName(9));
  float widest = 0;
  for (int f = 0; f < 30; ++f) {
    h->frames(1);
    widest = std::max(widest, std::abs(locked.offset.x - rest.x));
    EXPECT_EQ(locked.offset.y, rest.y);
  }
  // The lower bound makes sure that the button really swung; comparing only the end position would
  // also pass if it had never moved.
  EXPECT_GT(widest, 4.0f);
  EXPECT_LE(widest, Shake::kAmplitude);
  EXPECT_EQ(locked.offset, rest);
  EXPECT_EQ(open.offset, openRest);
  EXPECT_EQ(e().sceneName(), "Start");
}

TEST(ShakeCurve, StartsAndEndsAtRestAndStaysWithinItsSwing) {
  // At both ends and outside the duration the offset is exactly 0, so a button returns to its
  // place without a remainder, even if a frame lands past the end.
  EXPECT_EQ(Shake::offsetAt(0), 0);
  EXPECT_EQ(Shake::offsetAt(Shake::kDuration), 0);
  EXPECT_EQ(Shake::offsetAt(Shake::kDuration * 2), 0);
  EXPECT_EQ(Shake::offsetAt(-1), 0);
  float widest = 0;
  for (int k = 1; k < 100; ++k) {
    const float v = Shake::offsetAt(Shake::kDuration * static_cast<float>(k) / 100);
    EXPECT_LE(std::abs(v), Shake::kAmplitude);
    widest = std::max(widest, std::abs(v));
  }
  EXPECT_GT(widest, Shake::kAmplitude / 2);
}

TEST_F(LevelLaunch, TheBarFollowsTheLoadAndThePlaySceneOpensOnTheLevel) {
  open([](Settings& s) { setProgress(s, 1, 5); });
  e().callOperation("GoToSelectLevel", "1");
  // Two frames of a quarter second make a load of half a second: progress 0.5, then done.
  e().deltaTime = 0.25;
  e().asyncLoadSeconds = 0.5f;
  // Can be fetched while the bar is still hidden. It belongs to the start scene, so it must not be
  // used once the play scene has opened.
  GameObject& fill = obj("StatusPrecess");
  tap(levelName(6));
  ASSERT_TRUE(shown("StatusBar"));
  EXPECT_FLOAT_EQ(fill.component<UIRect>().size.x, 0);
  EXPECT_FLOAT_EQ(fill.component<UIRect>().size.y, 44);
  h->frames(1);
  ASSERT_EQ(e().sceneName(), "Start");
  // Progress is 0.25 / 0.5 = 0.5, and the width follows it: 422.5 is half of a full bar of 845.
  // The height does not change.
  EXPECT_FLOAT_EQ(fill.component<UIRect>().size.x, 422.5f);
  EXPECT_FLOAT_EQ(fill.component<UIRect>().size.y, 44);
  h->frames(1);
  ASSERT_EQ(e().sceneName(), "Game3D");
  // The play scene needs one frame of its own before its title can be read.
  h->frames(1);
  EXPECT_EQ(text("Titletext"), "L6");
}

TEST(LevelNumberFromName, ReadsTheDigitsUpToTheClosingBracket) {
  struct Case {
    const char* name;
    std::optional<int> n;
  };
  // Text after the closing bracket is ignored. Without digits, or without either bracket, the
  // result is empty and not 0, so a badly named object cannot pass for a level.
  const Case cases[] = {
      {"Level (1)", 1}, {"Level (17)", 17}, {"Level (120)", 120}, {"Level (300)", 300}, {"Level (12) x", 12},
      {"Level ()", {}}, {"Level (12", {}},  {"Level (x)", {}},    {"Level", {}},        {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(levelNumberFromName(c.name), c.n) << c.name;
}

class LevelPages : public StartScreen {
 protected:
  // Every button of `page` lies on screen, every other one wholly off it, and a tap at its centre reaches it.
  void expectPageOnScreen(int page) {
    for (int n = 1; n <= 300; ++n) {
      GameObject& b = obj(levelName(n));
      bool mine = (n - 1) / 30 + 1 == page;
      ASSERT_EQ(mine ? onScreen(b) : offScreen(b), true) << "level " << n << " page " << page;
      if (mine) {
        // The touch must reach the button itself, not its number, its lock or something lying over
        // it.
        ASSERT_EQ(e().uiTargetAt(e().screenRectOf(b).center()), &b) << n;
      }
    }
  }
};

TEST_F(LevelPages, OpensOnThePageOfTheFirstOpenLevel) {
  struct Case {
    int done, page;
  };
  // The first open level is done + 1: 29 leads to level 30, still on page 1, and 30 leads to level
  // 31 on page 2. With all 300 completed there is no open level, and the pager falls back to page
  // 1.
  for (const Case& c : {Case{0, 1}, Case{29, 1}, Case{30, 2}, Case{44, 2}, Case{299, 10}, Case{300, 1}}) {
    h = std::make_unique<test::EngineHarness>();
    open([&](Settings& s) { setProgress(s, 1, c.done); });
    e().callOperation("GoToSelectLevel", "1");
    EXPECT_EQ(sc->levelPager->currentPage, c.page) << c.done;
    // No frame runs in between, so opening the panel must place the page at once instead of
    // sliding it in.
    expectPageOnScreen(c.page);
  }
}

TEST_F(LevelPages, ArrowsTurnThePagesAndHideAtTheEnds) {
  open();
  e().callOperation("GoToSelectLevel", "1");
  EXPECT_FALSE(shown("PageLeft"));
  EXPECT_TRUE(shown("PageRight"));
  EXPECT_EQ(text("PageText"), "1/10");
  // No frames run between the taps: currentPage changes with the tap itself, not when the slide
  // has finished.
  for (int page = 2; page <= 10; ++page) {
    tap("PageRight");
    EXPECT_EQ(sc->levelPager->currentPage, page);
  }
  EXPECT_TRUE(shown("PageLeft"));
  EXPECT_FALSE(shown("PageRight"));
  EXPECT_EQ(text("PageText"), "10/10");
  // On the last page the operation has no effect, so a call that does not come from the hidden
  // arrow cannot run past the end.
  e().callOperation("NextPage");
  EXPECT_EQ(sc->levelPager->currentPage, 10);
  h->frames(60);
  expectPageOnScreen(10);
  tap("PageLeft");
  EXPECT_EQ(sc->levelPager->currentPage, 9);
  // A page below the range is brought to the first one.
  e().callOperation("ShowPage", "0");
  EXPECT_EQ(sc->levelPager->currentPage, 1);
  EXPECT_FALSE(shown("PageLeft"));
}

TEST_F(LevelPages, EachPageFitsBothScreenShapesWithTheOthersOffScreen) {
  for (auto [w, hgt] : {std::pair{540, 1080}, std::pair{1536, 2048}, std::pair{1080, 2400}}) {
    // The screen size is fixed when the harness is built, so each shape needs a new one.
    h = std::make_unique<test::EngineHarness>(w, hgt);
    open();
    e().callOperation("GoToSelectLevel", "1");
    for (int page : {1, 2, 10}) {
      e().callOperation("ShowPage", std::to_string(page));
      h->frames(60);
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
      expectPageOnScreen(page);
    }
  }
}

TEST_F(LevelPages, ASidewaysSwipeTurnsThePageAndShortOrUpwardDragsDoNot) {
  open();
  e().callOperation("GoToSelectLevel", "1");
  LevelPager* pager = sc->levelPager;
  // 540 pixels wide: half a canvas unit a pixel, so 100 pixels are the 200 units a swipe must exceed.
  struct Case {
    Vec2 from, to;
    int page;
  };
  // The cases share one pager, and each page is the one reached after that swipe. Moving 250
  // pixels left turns 1 to 2, then 2 to 3, and 250 right goes back to 2. Exactly 100 pixels is not
  // enough. 150 sideways would be, but the 400 upward outweigh it. The last, 120 to the right,
  // goes back to page 1.
  const Case cases[] = {{{400, 500}, {150, 520}, 2}, {{400, 500}, {150, 520}, 3}, {{150, 500}, {400, 500}, 2},
                        {{300, 500}, {200, 500}, 2}, {{300, 300}, {150, 700}, 2}, {{300, 500}, {420, 500}, 1}};
  for (const Case& c : cases) {
    h->touchPixel(TouchPhase::Began, c.from);
    h->touchPixel(TouchPhase::Moved, (c.from + c.to) * 0.5f);
    h->touchPixel(TouchPhase::Ended, c.to);
    EXPECT_EQ(pager->currentPage, c.page);
  }
  h->frames(60);
  expectPageOnScreen(1);
}

}  // namespace
}  // namespace tw
