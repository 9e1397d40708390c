// The start screen from outside: scripted runs of the program from scene "Start" into a level and back.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"

namespace tw {
namespace {

// Wraps the JSON state that a program run has written. Look-ups go by name and take the first
// match, so a name that repeats, such as the Lock inside each level button, needs childShown,
// which matches the parent as well.
struct Dump {
  nlohmann::json j;
  const nlohmann::json& object(const std::string& name) const {
    for (auto& o : j["objects"])
      if (o["name"] == name) return o;
    // A missing object marks the test as failed but lets it go on, so a check that something is
    // hidden cannot pass on a mistyped name. The empty object is static because the caller
    // receives a reference to it.
    ADD_FAILURE() << "no object " << name << " in the dump of scene " << j["scene"];
    static const nlohmann::json none = nlohmann::json::object();
    return none;
  }
  std::string scene() const { return j["scene"]; }
  std::string text(const std::string& name) const { return object(name).value("text", ""); }
  std::string image(const std::string& name) const { return object(name).value("image", ""); }
  bool shown(const std::string& name) const { return object(name).value("activeInHierarchy", false); }
  bool childShown(const std::string& parent, const std::string& name) const {
    for (auto& o : j["objects"])
      if (o["name"] == name && o.value("parent", "") == parent) return o.value("activeInHierarchy", false);
    ADD_FAILURE() << "no object " << name << " under " << parent;
    return false;
  }
};

class MenusProgram : public ::testing::Test {
 protected:
  // Runs the program from scene Start with the test's own directory for its data, so runs within
  // one test share their files and different tests do not. The fixed seed keeps random choices
  // repeatable. The assertion on the status leaves only this method, not the test that called it.
  void run(const std::string& script, int frames, const std::vector<std::string>& extra = {}) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the program starts.
    std::ofstream(d.path() + "/script.txt") << script;
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "Start",
                                     "--data-dir",
                                     d.path(),
                                     "--input",
                                     d.path() + "/script.txt",
                                     "--frames",
                                     std::to_string(frames),
                                     "--seed",
                                     "5"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = test::runTrottaway(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  Dump dump(const std::string& name) {
    return {nlohmann::json::parse(test::readText(d.path() + "/" + name + ".json"))};
  }
  // Ends each command with a line break so that commands can be joined with +; at(3, "call Back")
  // gives the line "at 3 call Back".
  std::string at(int frame, const std::string& command) { return "at " + std::to_string(frame) + " " + command + "\n"; }
  std::string dumpAt(int frame, const std::string& name) {
    return at(frame, "dump " + d.path() + "/" + name + ".json");
  }

  test::TempDir d;
};

TEST_F(MenusProgram, ATapOnLevelOneOfThePracticePackOpensItsPlayScreen) {
  // The locked level is tapped first and dumped two frames later, to show that no loading began.
  // Level 1 is tapped at frame 9, and the dump at frame 12 must fall while the load is still
  // running. The state at the end comes from the --dump option, not from the script.
  std::string s = at(3, "call ShowSelectPackUI") + at(4, "call GoToSelectLevel 1") + dumpAt(5, "grid") +
                  at(6, "click Level (2)") + dumpAt(8, "locked") + at(9, "click Level (1)") + dumpAt(12, "loading");
  run(s, 90, {"--dump", d.path() + "/end.json"});

  Dump grid = dump("grid");
  EXPECT_EQ(grid.scene(), "Start");
  EXPECT_TRUE(grid.shown("SelectLevelUI"));
  EXPECT_FALSE(grid.shown("SelectPackUI"));
  EXPECT_EQ(grid.text("PackNameText"), "Practice");
  EXPECT_EQ(grid.text("LevelCount"), "(0/300)");
  EXPECT_EQ(grid.image("Level (1)"), "PracticeBackground");
  EXPECT_FALSE(grid.childShown("Level (1)", "Lock"));
  EXPECT_TRUE(grid.childShown("Level (2)", "Lock"));
  EXPECT_EQ(grid.image("Level (2)"), "LockBackground");
  EXPECT_EQ(grid.text("PageText"), "1/10");

  EXPECT_FALSE(dump("locked").shown("StatusBar"));
  Dump loading = dump("loading");
  EXPECT_EQ(loading.scene(), "Start");
  EXPECT_TRUE(loading.shown("StatusBar"));

  Dump end = dump("end");
  EXPECT_EQ(end.scene(), "Game3D");
  EXPECT_EQ(end.text("Titletext"), "L1");
}

TEST_F(MenusProgram, ASolvedLevelShowsCompletedInTheGridAfterBack) {
  std::string s = at(3, "call ShowSelectPackUI") + at(4, "call GoToSelectLevel 1") + at(6, "click Level (1)");
  // The frames have to keep this order: the level must be open before the drag begins, and the
  // drag must be over by frame 600, when the next level is called.
  s += test::solutionScript(test::packLine(1, 1), 80);  // the solution drag on the play screen
  s += at(600, "call NextLevelCompleted") + dumpAt(610, "next") + at(620, "call Back") + dumpAt(700, "back");
  run(s, 710, {"--ads", "off"});

  Dump next = dump("next");
  EXPECT_EQ(next.scene(), "Game3D");
  EXPECT_EQ(next.text("Titletext"), "L2");
  Dump back = dump("back");
  ASSERT_EQ(back.scene(), "Start");
  EXPECT_TRUE(back.shown("SelectLevelUI"));
  EXPECT_FALSE(back.shown("StartUI"));
  EXPECT_EQ(back.text("PackNameText"), "Practice");
  // The one solved level moves the count from 0 to 1, gives level 1 the done face and opens level
  // 2, while level 3 stays locked.
  EXPECT_EQ(back.text("LevelCount"), "(1/300)");
  EXPECT_EQ(back.image("Level (1)"), "PracticeDoneBackground");
  EXPECT_EQ(back.image("Level (2)"), "PracticeBackground");
  EXPECT_EQ(back.image("Level (3)"), "LockBackground");
}

TEST_F(MenusProgram, PackNamesFollowTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* pack1;
  };
  // "zh_TW" and "zh" give the same wording, and "it_IT" gets the English one. The runs write to
  // the same dump file, so each has to be read before the next starts.
  for (const Case& c : {Case{"zh_TW", "練習"}, Case{"zh", "练習"}, Case{"it_IT", "Practice"}, Case{"ko", "연습"}}) {
    run("", 3, {"--lang", c.lang, "--dump", d.path() + "/start.json"});
    Dump start = dump("start");
    EXPECT_EQ(start.text("Pack1"), c.pack1) << c.lang;
    EXPECT_TRUE(start.shown("StartUI")) << c.lang;
  }
}

}  // namespace
}  // namespace tw
