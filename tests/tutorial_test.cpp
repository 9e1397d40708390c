// The first-level lesson: a hand that drags along the first cells until the player's finger goes down, shown
// only to a player who has never completed a level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "game/game_control.h"
#include "game/tutorial_hand.h"
#include "harness.h"

namespace tw {
namespace {

struct Lesson : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h = std::make_unique<test::EngineHarness>();
  void open(int pack, int level) {
    h->engine->openScene("Game3D");  // leaves the long-lived objects alone on a second visit
    h->settings().SelectedPack = pack;
    h->settings().SelectedLevel = level;
    h->engine->openScene("Game3D");
    h->frames(2);
  }
  GameObject* hand() { return h->engine->find("TutorialHand"); }
  void dragSolution(int pack, int level) {
    std::string line = test::packLine(pack, level);
    int n = boardDimension(line);
    auto cells = solutionCells(line.substr(0, n * n));
    for (std::size_t i = 0; i < cells.size(); ++i)
      h->touchWorld(i == 0 ? TouchPhase::Began : TouchPhase::Moved, Grid::square(n).cellCenter(cells[i]));
    h->touchWorld(TouchPhase::Ended, Grid::square(n).cellCenter(cells.back()));
    h->frames(2);
  }
  void SetUp() override { h->open("Start"); }
};

TEST_F(Lesson, AFreshPlayerSeesTheHandDragFromTheBusAlongThePath) {
  open(1, 1);
  ASSERT_NE(hand(), nullptr);
  auto* motion = hand()->getComponent<TutorialHand>();
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ(hand()->getComponent<BoxCollider2D>(), nullptr);  // it takes no touch
  auto cells = solutionCells(test::packLine(1, 1));
  ASSERT_GE(motion->route.size(), 3u);
  for (std::size_t i = 0; i < motion->route.size(); ++i)
    EXPECT_EQ(motion->route[i], Grid::square(3).cellCenter(cells[i]));
  // It rests on the bus, reaches the end of its route, and starts over.
  EXPECT_EQ(motion->tipAt(0), motion->route[0]);
  EXPECT_EQ(motion->tipAt(motion->cycleSeconds() - 0.01), motion->route.back());
  EXPECT_EQ(motion->tipAt(motion->cycleSeconds() + 0.01), motion->route[0]);
  Vec3 before = hand()->position;
  h->frames(60);
  ASSERT_NE(hand(), nullptr);  // it repeats
  EXPECT_FALSE(hand()->position == before);
  EXPECT_EQ(h->settings().hints, 3);
}

TEST_F(Lesson, TheHandGoesWhenTheFingerGoesDownAndBlocksNothing) {
  open(1, 1);
  ASSERT_NE(hand(), nullptr);
  dragSolution(1, 1);  // the first press removes it; the drag under it still completes the level
  EXPECT_EQ(hand(), nullptr);
  EXPECT_EQ(h->settings().LevelDataPractice[0], 1);
}

TEST_F(Lesson, OnlyTheFirstLevelOfPracticeShowsItAndNeverOnceALevelIsCompleted) {
  open(1, 2);
  EXPECT_EQ(hand(), nullptr);
  open(2, 1);
  EXPECT_EQ(hand(), nullptr);
  dragSolution(2, 1);  // a level of another pack counts too
  h->frames(400);
  for (auto [pack, level] : {std::pair{1, 1}, std::pair{1, 2}, std::pair{2, 1}}) {
    open(pack, level);
    EXPECT_EQ(hand(), nullptr) << pack << " " << level;
  }
}

TEST(LessonProgram, AFreshDataFolderShowsTheHandInTheDumpAndNotAfterLevelOne) {
  test::TempDir d;
  std::string dump = d.path() + "/d.json";
  auto hasHand = [&] {
    const nlohmann::json j = nlohmann::json::parse(test::readText(dump));
    for (auto& o : j["objects"])
      if (o["name"] == "TutorialHand") return o["sprite"] == "TutorialHand";
    return false;
  };
  auto r = test::runTrottaway({"--headless", "--ads", "off", "--scene", "Game3D", "--data-dir", d.path(), "--frames",
                               "30", "--dump", dump, "--screenshot", d.path() + "/hand.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(hasHand());
  std::ofstream(d.path() + "/drag.txt") << test::solutionScript(test::packLine(1, 1), 5);
  r = test::runTrottaway({"--headless", "--ads", "off", "--scene", "Game3D", "--data-dir", d.path(), "--input",
                          d.path() + "/drag.txt", "--frames", "300"});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* level : {"1", "2", "3"}) {
    r = test::runTrottaway({"--headless", "--ads", "off", "--scene", "Game3D", "--set",
                            std::string("SelectedLevel=") + level, "--data-dir", d.path(), "--frames", "30", "--dump",
                            dump});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(hasHand()) << level;
  }
}

}  // namespace
}  // namespace tw
