// Play screen lifecycle: texts at start, navigation between levels, hints, sound and the road-board operations.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/game_control.h"
#include "harness.h"

namespace tw {
namespace {

struct ScreenFixture : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h;
  GameControl* gc = nullptr;

  void open(int pack, int level, int hints = 3, int pickups = 0, bool sound = true) {
    h = std::make_unique<test::EngineHarness>();
    h->open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = level;
      s.hints = hints;
      s.pickups = pickups;
      s.IsSoundEnable = sound;
    });
    h->frames(1);
    gc = GameControl::control.get();
    ASSERT_NE(gc, nullptr);
  }
  Settings& s() { return h->settings(); }
  // An object the screen must have, shown or not; a missing one fails the test at once.
  GameObject& any(const std::string& name) {
    GameObject* o = h->engine->findAny(name);
    if (!o) {
      ADD_FAILURE() << name << " is missing";
      std::abort();
    }
    return *o;
  }
  std::string text(const std::string& name) { return any(name).component<UIText>().text; }
  bool shown(const std::string& name) { return any(name).activeSelf(); }
  // Runs one operation by its bound name and the frame that follows.
  void call(const std::string& op) {
    ASSERT_TRUE(h->engine->callOperation(op)) << op;
    h->frames(1);
  }
};

TEST_F(ScreenFixture, StartFillsTheTextsFromSettingsAndWording) {
  open(3, 12, 2, 57);
  EXPECT_EQ(text("Titletext"), "L12");
  EXPECT_EQ(text("DiamondCount"), "2");
  EXPECT_EQ(text("Dimensiontext"), "Easy");
  EXPECT_EQ(text("Hintstext"), "x2");
  EXPECT_EQ(text("Pickups"), "57");
  EXPECT_EQ(text("ShowPathText"), "Show Path ?");
  EXPECT_EQ(text("WatchVideoText"), "Watch a video to earn 1 hint?");
  EXPECT_EQ(text("UseText1"), "Spend");
  EXPECT_EQ(text("NeedText"), "Needs");
  EXPECT_EQ(any("LevelCompleteTitle").component<UIImage>().sprite, "LevelComplete");
  EXPECT_EQ(any("AutoSolvingImage").component<UIImage>().sprite, "English-Auto-Solving");
  EXPECT_FALSE(shown("LevelCompleted"));
  EXPECT_FALSE(shown("PlusHint"));  // no advertising client, so no video is ready
}

TEST_F(ScreenFixture, NavigationMovesTheSelection) {
  struct Case {
    const char* op;
    int pack, level, wantPack, wantLevel;
  };
  const Case cases[] = {
      {"NextLevel", 2, 300, 3, 1},
      {"NextLevel", 6, 300, 6, 300},
      {"NextLevel", 1, 7, 1, 8},
      {"PreviousLevel", 1, 1, 1, 1},
      {"PreviousLevel", 4, 9, 4, 8},
      {"NextLevelCompleted", 3, 300, 4, 1},
      {"NextLevelCompleted", 6, 300, 6, 300},
      {"Restart", 5, 17, 5, 17},
  };
  for (const Case& c : cases) {
    open(c.pack, c.level);
    call(c.op);
    EXPECT_EQ(h->engine->sceneName(), "Game3D");
    EXPECT_EQ(s().SelectedPack, c.wantPack) << c.op << " " << c.pack << "/" << c.level;
    EXPECT_EQ(s().SelectedLevel, c.wantLevel) << c.op << " " << c.pack << "/" << c.level;
    h->frames(1);
    EXPECT_EQ(text("Titletext"), "L" + std::to_string(c.wantLevel));
  }
}

TEST_F(ScreenFixture, ShowHintCheckOffersAHintOnlyWhenThereIsOne) {
  open(1, 1, 3);
  call("ShowHintCheck");
  EXPECT_TRUE(shown("Msg_UseHints"));
  EXPECT_TRUE(gc->isStop);
  open(1, 1, 0);
  call("ShowHintCheck");  // no hints and no video: no question, only the 2-second message (tests beside)
  EXPECT_FALSE(shown("Msg_UseHints"));
  EXPECT_FALSE(shown("Msg_WatchVideo"));
  EXPECT_FALSE(gc->isStop);
}

TEST_F(ScreenFixture, UsingAHintFromThePopupDrawsTheHintAndUnblocks) {
  open(1, 1, 3);
  call("ShowHintCheck");
  ASSERT_TRUE(BackendAccess::uiClickAt(*h->engine,
                                       *BackendAccess::screenCenterOf(*h->engine, *h->engine->find("UseHintButton"))));
  EXPECT_NE(h->engine->find("ObjectHintLine"), nullptr);
  EXPECT_EQ(s().hints, 2);
  EXPECT_FALSE(gc->isStop);
  EXPECT_FALSE(shown("Msg_UseHints"));
}

TEST_F(ScreenFixture, NoHintMessageShowsForTwoSecondsWithoutBlocking) {
  open(1, 1, 0);
  call("AutoSolvingCheck");
  EXPECT_TRUE(shown("Msg_NoDiamond"));
  EXPECT_FALSE(shown("Msg_AutoSolving"));
  EXPECT_FALSE(gc->isStop);
  h->frames(118);
  EXPECT_TRUE(shown("Msg_NoDiamond"));
  h->frames(2);
  EXPECT_FALSE(shown("Msg_NoDiamond"));
  open(1, 1, 1);
  call("AutoSolvingCheck");
  EXPECT_TRUE(shown("Msg_AutoSolving"));
}

TEST_F(ScreenFixture, EarnedHintRaisesTheCountByOneAndShowsTheMessage) {
  open(1, 1, 0);
  gc->AddDiamond();
  gc->ShowEarnedDiamondMessage();
  EXPECT_EQ(s().hints, 1);
  EXPECT_EQ(text("Hintstext"), "x1");
  EXPECT_EQ(loadSaveFile(savePath(h->data.path())).record.hints, 1);
  EXPECT_TRUE(shown("Msg_VideoCompleted"));
  h->frames(121);
  EXPECT_FALSE(shown("Msg_VideoCompleted"));
}

TEST_F(ScreenFixture, SoundsPlayOnlyWhileSoundIsOn) {
  open(1, 1, 3, 0, false);
  call("PlayClickSound");
  EXPECT_TRUE(h->engine->playedSounds.empty());
  auto* toggle = h->engine->findAny("SoundSetting");
  EXPECT_FALSE(toggle->component<UIToggle>().isOn);
  BackendAccess::uiClickAt(*h->engine, *BackendAccess::screenCenterOf(*h->engine, *toggle));
  EXPECT_TRUE(s().IsSoundEnable);
  call("PlayClickSound");
  EXPECT_EQ(h->engine->playedSounds.back(), "Click");
  open(1, 1, 3, 0, true);
  EXPECT_EQ(h->engine->playedSounds, std::vector<std::string>{"EnterLevel"});
}

TEST_F(ScreenFixture, AutoSolvingWithMoveRecordsReplaysThemAndOnlyMarksTheLevel) {
  open(2, 300, 2);
  // Move records make it the road board's replay; the one-stroke cells have no tiles to slide.
  gc->AutoSolvingData = {"1:0", "2:1"};
  call("AutoSolving");
  EXPECT_TRUE(gc->isStop);
  // The board is rebuilt once, without leftovers of the old one.
  EXPECT_EQ(h->engine->findAllWithTag("start").size(), 1u);
  int dot0 = 0;
  for (auto* o : h->engine->liveObjects()) dot0 += o->name == "Dot0";
  EXPECT_LE(dot0, 1);
  h->frames(28);
  EXPECT_EQ(s().hints, 2);
  h->frames(2);
  EXPECT_EQ(s().hints, 1);
  EXPECT_TRUE(h->engine->log.contains("AutoSolving Length2"));
  EXPECT_EQ(gc->moveHistory, (std::vector<std::string>{"1:2"}));
  h->frames(125);
  EXPECT_EQ(gc->moveHistory, (std::vector<std::string>{"1:2", "0:1"}));
  EXPECT_EQ(s().LevelDataEntrance[299], 1);
  EXPECT_EQ(loadSaveFile(savePath(h->data.path())).record.LevelDataEntrance[299], 1);
  EXPECT_TRUE(gc->isStop);
  call("AutoSolving");  // refused while blocked
  h->frames(40);
  EXPECT_EQ(s().hints, 1);
}

// A replay in the middle of a pack marks its own level and opens nothing: the next level stays locked, no
// celebration shows and the screen stays on the level.
TEST_F(ScreenFixture, TheRoadReplayMarksItsLevelAndOpensNoNextLevel) {
  open(1, 5);
  ASSERT_EQ(s().LevelDataPractice[5], -1);
  gc->AutoSolvingData = {"1:0"};
  call("AutoSolving");
  h->frames(120);
  EXPECT_TRUE(h->engine->log.contains("AutoSolving Length1"));
  EXPECT_EQ(s().LevelDataPractice[4], 1);
  EXPECT_EQ(s().LevelDataPractice[5], -1);
  EXPECT_EQ(loadSaveFile(savePath(h->data.path())).record.LevelDataPractice[5], -1);
  EXPECT_EQ(s().SelectedLevel, 5);
  EXPECT_FALSE(shown("Msg_LevelCompleted"));
  EXPECT_EQ(h->engine->sceneName(), "Game3D");
}

TEST_F(ScreenFixture, ReplayAndUndoSlideTilesFoundByTheLineCast) {
  open(1, 1);
  // A road tile at cell 1 of the board, with the 3D collider the line cast needs.
  GameObject& tile = h->engine->createObject("Tile");
  tile.position = {gc->StartPositionX + 1, 0.75f, gc->StartPositionZ};
  tile.addComponent<BoxCollider>().size = {0.9f, 0.5f, 0.9f};
  gc->AutoSolvingData = {"0:1"};  // the tile slid from cell 0 to cell 1; the replay slides it back
  gc->AutoSolving();
  // resetLevel left the untagged tile; the replay finds it at cell 1 and moves it by (-1, 0, 0).
  h->frames(31);
  EXPECT_FLOAT_EQ(tile.position.x, gc->StartPositionX);
  EXPECT_EQ(gc->moveHistory, std::vector<std::string>{"1:0"});
  EXPECT_TRUE(h->engine->log.contains("Tile"));
  gc->Undo();  // refused while blocked
  EXPECT_EQ(gc->moveHistory.size(), 1u);
  gc->StartControl();
  gc->Undo();  // record 1:0 → t = -1 → (+1, 0, 0) at cell 0
  EXPECT_FLOAT_EQ(tile.position.x, gc->StartPositionX + 1);
  EXPECT_TRUE(gc->moveHistory.empty());
}

}  // namespace
}  // namespace tw
