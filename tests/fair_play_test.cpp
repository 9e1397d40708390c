// What the player is owed, checked through the program with input scripts: the back key goes to the advert in
// front, auto-solve charges only for a completed level, a fling keeps every cell, the pickups counted are kept
// when the player leaves or closes the window, and a save that fails is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"
#include "game/game_control.h"
#include "rules/board.h"

namespace tw {
namespace {

using test::runTrottaway;
using Json = nlohmann::json;

// The screen pixel of every cell of a level on the default 540x1080 screen, as the play screen lays it out.
std::vector<Vec2> cellPixels(int pack, int level) {
  test::EngineHarness h;
  h.open("Game3D", [&](Settings& s) {
    s.SelectedPack = pack;
    s.SelectedLevel = level;
  });
  h.frames(1);
  const int n = boardDimension(test::packLine(pack, level));
  std::vector<Vec2> out;
  for (int k = 0; k < n * n; ++k) out.push_back(*h.engine->worldToScreen(Grid::square(n).cellCenter(k)));
  return out;
}

std::string touchLine(int frame, const char* phase, Vec2 p) {
  return "at " + std::to_string(frame) + " touch " + phase + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
         "\n";
}

// A drag along the level's solution from `frame`: a press on the bus, then one move a frame to each cell given
// by `keep` (all cells, or only where the path turns and its end), then the release.
std::string solutionDrag(int pack, int level, int frame, bool cornersOnly) {
  const std::string line = test::packLine(pack, level);
  const int n = boardDimension(line);
  const std::vector<int> cells = solutionCells(line.substr(0, static_cast<std::size_t>(n) * n));
  const std::vector<Vec2> px = cellPixels(pack, level);
  std::string s = touchLine(frame++, "began", px[static_cast<std::size_t>(cells[0])]);
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const bool last = i + 1 == cells.size();
    const bool turns = !last && cells[i] - cells[i - 1] != cells[i + 1] - cells[i];
    if (!cornersOnly || turns || last) s += touchLine(frame++, "moved", px[static_cast<std::size_t>(cells[i])]);
  }
  return s + touchLine(frame, "ended", px[static_cast<std::size_t>(cells.back())]);
}

int openCells(int pack, int level) {
  const std::string line = test::packLine(pack, level);
  const int n = boardDimension(line);
  return static_cast<int>(std::count_if(line.begin(), line.begin() + n * n, [](char c) { return c != '#'; }));
}

// One run of the program on a data folder of its own, with its save and its scene at exit as JSON.
struct Played {
  test::TempDir dir;
  test::RunResult run;
  Json save, scene;

  Played(const std::string& script, std::vector<std::string> args, int frames) {
    std::ofstream(dir.path() + "/script.txt") << script;
    std::vector<std::string> all = {"--headless",
                                    "--data-dir",
                                    dir.path() + "/data",
                                    "--seed",
                                    "1",
                                    "--frames",
                                    std::to_string(frames),
                                    "--input",
                                    dir.path() + "/script.txt",
                                    "--log",
                                    dir.path() + "/log.txt",
                                    "--dump",
                                    dir.path() + "/scene.json"};
    all.insert(all.end(), args.begin(), args.end());
    run = runTrottaway(all);
    const test::RunResult shown = runTrottaway({"save", "show", "--data-dir", dir.path() + "/data"});
    if (shown.status == 0) save = Json::parse(shown.out);
    if (std::filesystem::exists(dir.path() + "/scene.json"))
      scene = Json::parse(test::readText(dir.path() + "/scene.json"));
  }
  const Json* object(const std::string& name) const { return test::dumpedObject(scene, name); }
  std::string text(const std::string& name) const { return test::dumpedShows(scene, name); }
  bool shown(const std::string& name) const { return test::dumpedShown(scene, name); }
  std::string log() const { return test::readText(dir.path() + "/log.txt"); }
};

const std::vector<std::string> kExtreme1 = {"--scene", "Game3D",         "--ads", "off",
                                            "--set",   "SelectedPack=6", "--set", "SelectedLevel=1"};

// The solve button, Spend, then 40 frames into the replay the player leaves (or the window closes): the hint is
// charged only when the replay completes the level, so leaving costs nothing and completes nothing.
TEST(FairPlay, LeavingDuringTheSolvingReplayKeepsTheHint) {
  struct Case {
    const char* what;
    std::string leave;  // script line at frame 101, or empty: the window closes at frame 102
    int frames;
  };
  const Case cases[] = {
      {"restart", "at 101 click RestartButton\n", 200}, {"back", "at 101 click BackButton\n", 200},
      {"next", "at 101 click NextButton\n", 200},       {"previous", "at 101 click PreviousButton\n", 200},
      {"Escape", "at 101 key Escape\n", 200},           {"the window closes", "", 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Played p("at 60 click AutoSolvingButton\nat 61 click AutoSolvingButtonYes\n" + c.leave, kExtreme1, c.frames);
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    EXPECT_EQ(p.save["hints"], 3);
    EXPECT_EQ(p.save["LevelDataExtreme"][0], 0);
  }
  // Left alone, the replay completes the level and then charges the hint.
  Played done("at 60 click AutoSolvingButton\nat 61 click AutoSolvingButtonYes\n", kExtreme1, 240);
  EXPECT_EQ(done.save["hints"], 2);
  EXPECT_EQ(done.save["LevelDataExtreme"][0], 1);
}

// From the tap on the back arrow until the level grid opens, the play screen's buttons do nothing.
TEST(FairPlay, AfterTheBackArrowNothingOnThePlayScreenActs) {
  Played p(
      "at 60 click BackButton\n"
      "at 62 call ShowHintCheck\n"
      "at 63 call UseLineHint\n"
      "at 64 click RestartButton\n"
      "at 65 call AutoSolving\n",
      {"--scene", "Game3D", "--ads", "off"}, 150);
  ASSERT_EQ(p.run.status, 0) << p.run.err;
  EXPECT_EQ(p.save["hints"], 3);
  EXPECT_EQ(p.save["LevelDataPractice"][0], 0);
  EXPECT_EQ(p.scene["scene"], "Start");
  EXPECT_TRUE(p.shown("SelectLevelUI")) << "the back arrow's own load, not a restart, opened the level grid";
}

// Boards of 5x5 and 6x6 drawn by a drag whose moves come only where the solution turns: every cell in between
// is taken, so the level completes.
TEST(FairPlay, ADragWithMovesOnlyAtTheCornersCompletesTheLevel) {
  struct Case {
    int pack, level, side;
  };
  for (const Case c : {Case{3, 1, 5}, Case{6, 1, 6}, Case{5, 2, 6}}) {
    SCOPED_TRACE(testing::Message() << "pack " << c.pack << " level " << c.level);
    ASSERT_EQ(boardDimension(test::packLine(c.pack, c.level)), c.side);
    Played p(solutionDrag(c.pack, c.level, 60, true),
             {"--scene", "Game3D", "--ads", "off", "--set", "SelectedPack=" + std::to_string(c.pack), "--set",
              "SelectedLevel=" + std::to_string(c.level)},
             120);
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    const char* pack = c.pack == 3 ? "LevelDataEasy" : c.pack == 5 ? "LevelDataHard" : "LevelDataExtreme";
    EXPECT_EQ(p.save[pack][c.level - 1], 1);
  }
}

// A rewarded video opened from the play screen and the back key one second into it: the video is in front, so
// it takes the key (a video still to be watched ignores it), and the hint it reports is credited and saved.
TEST(FairPlay, TheBackKeyDuringARewardedVideoLosesNoHint) {
  for (const char* key : {"Escape", "AC_Back"}) {
    SCOPED_TRACE(key);
    Played p(std::string("at 120 call ClickAddHint\n"
                         "at 122 click WatchVideoButton\n"
                         "at 182 key ") +
                 key + "\n",
             {"--scene", "Game3D", "--ads", "sim"}, 560);
    ASSERT_EQ(p.run.status, 0) << p.run.err;
    EXPECT_NE(p.log().find("HandleRewardBasedVideoRewarded event received for 1 hint"), std::string::npos);
    EXPECT_EQ(p.save["hints"], 4);
    EXPECT_EQ(p.scene["scene"], "Game3D") << "the key went through the video to the back arrow";
    EXPECT_EQ(p.text("Hintstext"), "x4");
  }
}

// Practice level 10 solved, Continue: an interstitial shows over level 11. The back key closes the advert, as its
// close button would, and nothing behind it: the player stays on level 11.
TEST(FairPlay, TheBackKeyClosesTheInterstitialAndNothingBehindIt) {
  Played p(solutionDrag(1, 10, 90, false) + "at 420 click ContinueButton\nat 440 key Escape\n",
           {"--scene", "Game3D", "--ads", "sim", "--set", "SelectedLevel=10"}, 480);
  ASSERT_EQ(p.run.status, 0) << p.run.err;
  EXPECT_NE(p.log().find("HandleAdOpened event received"), std::string::npos) << "no advert showed";
  EXPECT_NE(p.log().find("HandleAdClosed event received"), std::string::npos) << "the key did not close it";
  EXPECT_EQ(p.scene["scene"], "Game3D");
  EXPECT_EQ(p.text("Titletext"), "L11");
  EXPECT_FALSE(p.shown("AdInterstitialView"));
}

// Extreme level 1 (32 cells) solved, then the window closes or the player goes back during the bus run: the
// save holds the pickups the counter showed.
TEST(FairPlay, LeavingDuringTheBusRunKeepsThePickupsCounted) {
  const int cells = openCells(6, 1);
  const std::string drag = solutionDrag(6, 1, 60, true);
  {
    Played closed(drag, kExtreme1, 200);  // the window closes about two seconds into the run
    ASSERT_EQ(closed.run.status, 0) << closed.run.err;
    const int shown = std::stoi(closed.text("Pickups"));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, cells - 1);
    EXPECT_EQ(closed.save["pickups"], shown);
    EXPECT_EQ(closed.save["LevelDataExtreme"][0], 1);
  }
  {
    Played back(drag + "at 200 key Escape\nat 260 call ShowStartUI\n", kExtreme1, 262);
    ASSERT_EQ(back.run.status, 0) << back.run.err;
    ASSERT_EQ(back.scene["scene"], "Start");
    const int shown = std::stoi(back.text("Pickups"));
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, cells - 1);
    EXPECT_EQ(back.save["pickups"], shown);
  }
}

// With the data folder on a full file system (a small tmpfs of its own, in a mount namespace), completing a level
// shows the failed-save message for a few seconds, once, and the game plays on; the save on disk keeps what it had.
TEST(FairPlay, ASaveThatFailsIsToldAndTheGamePlaysOn) {
  test::TempDir d;
  const std::string disk = d.path() + "/disk", out = d.path() + "/out";
  std::filesystem::create_directories(disk);
  std::filesystem::create_directories(out);
  std::ofstream(out + "/script.txt") << solutionDrag(1, 1, 60, false) + "at 90 dump " + out + "/told.json\n" +
                                            "at 400 dump " + out + "/later.json\n";
  const std::string program = test::quoteArg(TROTTAWAY_BINARY);
  const std::string script = "mount -t tmpfs -o size=64k tmpfs " + test::quoteArg(disk) + " || exit 77\n" + program +
                             " --headless --scene Start --frames 1 --data-dir " + test::quoteArg(disk) +
                             " >/dev/null 2>&1\n" + "dd if=/dev/zero of=" + test::quoteArg(disk + "/fill") +
                             " bs=1k >/dev/null 2>&1\n" + program +
                             " --headless --scene Game3D --ads off --seed 1 --frames 420 --data-dir " +
                             test::quoteArg(disk) + " --input " + test::quoteArg(out + "/script.txt") + " --log " +
                             test::quoteArg(out + "/log.txt") + " >/dev/null 2>&1\necho $? > " +
                             test::quoteArg(out + "/status") + "\n" + program + " save show --data-dir " +
                             test::quoteArg(disk) + " > " + test::quoteArg(out + "/save.json") + "\n";
  test::writeText(d.path() + "/run.sh", script);
  const int raw = std::system(
      ("unshare -m --propagation private sh " + test::quoteArg(d.path() + "/run.sh") + " >/dev/null 2>&1").c_str());
  if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) GTEST_SKIP() << "no tmpfs can be mounted here (needs root and unshare)";
  EXPECT_EQ(test::readText(out + "/status"), "0\n");
  auto shownIn = [&](const std::string& file, const std::string& name) {
    return test::dumpedShown(Json::parse(test::readText(out + "/" + file)), name);
  };
  EXPECT_TRUE(shownIn("told.json", "SaveFailedMessage"));
  EXPECT_FALSE(shownIn("later.json", "SaveFailedMessage")) << "shown once, for a few seconds";
  EXPECT_TRUE(shownIn("later.json", "Msg_LevelCompleted")) << "the game plays on";
  const std::string log = test::readText(out + "/log.txt");
  std::size_t tries = 0;
  for (std::size_t at = log.find("Cannot write save file"); at != std::string::npos;
       at = log.find("Cannot write save file", at + 1))
    ++tries;
  EXPECT_GE(tries, 2u) << "every later save tries again";
  const Json save = Json::parse(test::readText(out + "/save.json"));
  EXPECT_EQ(save["LevelDataPractice"][0], 0) << "the save on disk says only what was written";
}

// The language chosen on the start screen is saved, shows at once and wins over the system's at the next start;
// --lang wins over both.
TEST(FairPlay, TheChosenLanguageIsKeptAndLangStillWins) {
  test::TempDir d;
  const std::string data = d.path() + "/data", script = d.path() + "/choose.txt";
  std::ofstream(script) << "at 5 click LanguageButton\nat 8 click LanguageOption6\n";
  // The start button's word at the end of a short run on the start screen.
  auto startWord = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless",
                                     "--scene",
                                     "Start",
                                     "--frames",
                                     "12",
                                     "--ads",
                                     "off",
                                     "--data-dir",
                                     data,
                                     "--dump",
                                     d.path() + "/scene.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::RunResult r = runTrottaway(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return test::dumpedShows(Json::parse(test::readText(d.path() + "/scene.json")), "startText");
  };
  EXPECT_EQ(startWord({"--input", script}), "開始") << "the screen is built again in the chosen language";
  EXPECT_EQ(Json::parse(runTrottaway({"save", "show", "--data-dir", data}).out)["Language"], "ja");
  EXPECT_EQ(startWord({}), "開始") << "the choice wins over the system's language";
  EXPECT_EQ(startWord({"--lang", "fr"}), "Début") << "--lang wins over the choice";
  EXPECT_EQ(Json::parse(runTrottaway({"save", "show", "--data-dir", data}).out)["Language"], "ja");
}

// The play screen of a level in-process, for what scripts (one touch only) cannot show.
struct PlayScreen {
  test::EngineHarness h;
  std::string line;
  int n = 0;
  std::vector<int> solution;
  PlayScreen(int pack, int level, int hints = 3) : line(test::packLine(pack, level)) {
    h.open("Game3D", [&](Settings& s) {
      s.SelectedPack = pack;
      s.SelectedLevel = level;
      s.hints = hints;
    });
    h.frames(1);
    n = boardDimension(line);
    solution = solutionCells(line.substr(0, static_cast<std::size_t>(n) * n));
  }
  Engine& e() { return *h.engine; }
  GameControl& gc() { return *GameControl::control; }
  Vec2 cellPixel(int cell) { return *e().worldToScreen(Grid::square(n).cellCenter(cell)); }
  Vec2 widget(const std::string& name) { return e().screenRectOf(*e().find(name)).center(); }
  void touches(std::vector<Touch> t) {
    h.frames(1, [&] { e().input.touches = t; });
  }
  bool shown(const std::string& name) { return e().find(name) != nullptr; }
};

// A second finger on a button acts on the button and leaves the first finger's drag alone.
TEST(FairPlay, ASecondFingerOnAButtonLeavesTheFirstOnesDragAlone) {
  using P = TouchPhase;
  PlayScreen p(1, 1);
  const Vec2 a = p.cellPixel(p.solution[0]), b = p.cellPixel(p.solution[1]), c = p.cellPixel(p.solution[2]);
  const Vec2 sound = p.widget("SoundSetting");
  const bool soundWas = p.h.settings().IsSoundEnable;
  p.touches({{5, a, P::Began}});
  p.touches({{5, b, P::Moved}});
  p.touches({{5, b, P::Stationary}, {9, sound, P::Began}});
  p.touches({{5, b, P::Stationary}, {9, sound, P::Ended}});
  p.touches({{5, c, P::Moved}});
  EXPECT_NE(p.h.settings().IsSoundEnable, soundWas) << "the second finger's tap switched the sound";
  EXPECT_EQ(p.gc().board().path, (std::vector<int>{p.solution[0], p.solution[1], p.solution[2]}));
  // The first finger is the board's even when it is no longer the first in the list.
  p.touches({{9, sound, P::Began}, {5, c, P::Stationary}});
  p.touches({{9, sound, P::Stationary}, {5, b, P::Moved}});
  EXPECT_EQ(p.gc().board().path, (std::vector<int>{p.solution[0], p.solution[1]})) << "the first finger cut back";

  // A second finger's tap on restart restarts the level.
  GameControl* before = &p.gc();
  p.touches({{5, b, P::Stationary}, {11, p.widget("RestartButton"), P::Began}});
  p.touches({{5, b, P::Stationary}, {11, p.widget("RestartButton"), P::Ended}});
  p.h.frames(2);
  EXPECT_NE(GameControl::control.get(), before);
}

// A hint bought for a level stays bought across restarts of that level; another level, or completing it, ends it.
TEST(FairPlay, ABoughtHintIsShownAgainFreeAfterARestart) {
  PlayScreen p(1, 1);
  p.e().callOperation("ShowHintCheck");
  ASSERT_TRUE(p.shown("Msg_UseHints"));
  p.e().callOperation("UseHintButton");
  p.h.frames(1);
  ASSERT_EQ(p.h.settings().hints, 2);
  ASSERT_TRUE(p.e().findAny("ObjectHintLine"));
  p.e().callOperation("Restart");
  p.h.frames(2);
  EXPECT_FALSE(p.e().findAny("ObjectHintLine"));
  p.e().callOperation("ShowHintCheck");
  p.h.frames(1);
  EXPECT_FALSE(p.shown("Msg_UseHints")) << "nothing to buy";
  EXPECT_TRUE(p.e().findAny("ObjectHintLine"));
  EXPECT_EQ(p.h.settings().hints, 2);
  // Another level opens: the next one costs a hint, and so does coming back.
  p.e().callOperation("NextLevel");
  p.h.frames(2);
  p.e().callOperation("PreviousLevel");
  p.h.frames(2);
  p.e().callOperation("ShowHintCheck");
  EXPECT_TRUE(p.shown("Msg_UseHints"));
}

// A visited cell's seat takes the line's tint the moment the path reaches it, and loses it when the path is cut.
TEST(FairPlay, AVisitedSeatLooksDifferentFromAnUnvisitedOne) {
  using P = TouchPhase;
  PlayScreen p(6, 1);
  auto tinted = [&](int cell) {
    GameObject* seat = p.e().find("Seat" + std::to_string(cell));
    EXPECT_NE(seat, nullptr) << cell;
    const Color c = seat ? seat->component<SpriteRenderer>().color : Color{};
    return !(c.r == 1 && c.g == 1 && c.b == 1);
  };
  const int second = p.solution[1], third = p.solution[2];
  EXPECT_FALSE(tinted(second));
  p.touches({{0, p.cellPixel(p.solution[0]), P::Began}});
  p.touches({{0, p.cellPixel(second), P::Moved}});
  p.touches({{0, p.cellPixel(third), P::Moved}});
  ASSERT_EQ(p.gc().board().path.size(), 3u);
  EXPECT_TRUE(tinted(second));
  EXPECT_TRUE(tinted(third));
  EXPECT_FALSE(tinted(p.solution[3]));
  p.touches({{0, p.cellPixel(second), P::Moved}});
  EXPECT_FALSE(tinted(third)) << "cut off the path";
}

}  // namespace
}  // namespace tw
