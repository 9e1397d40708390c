// The road tool scenes: the interactive converter's board, shuffle, replay, taps, save and faults, the
// layout at desktop and phone sizes, and the batch scenes writing what the command-line tools write.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"
#include "rules/files.h"
#include "tools/road/auto_transfer_control.h"
#include "rules/road_runs.h"
#include "tools/road/pipeline_levels_control.h"
#include "rules/road_raw_paths.h"
#include "rules/road_shuffle.h"
#include "rules/road_tiles.h"
#include "rules/text_lines.h"
#include "tools/road/transfer_raw_control.h"

namespace fs = std::filesystem;

namespace tw {
namespace {

using road::TransferRawToLevel;

// The cell a board tile was placed on, from its name "Component" + k + "_" + i + "_" + c.
struct PlacedTile {
  // k is the cell's index in the layout string, counted row by row, so the tests can read the
  // tile's code as layout[k]. The row i and column c give the same cell as a position on the
  // board.
  int k, i, c;
};
// Reads the three numbers back out of the name, so "Component7_1_2" gives k 7, row 1, column 2. A
// name without the prefix or with fewer than three numbers gives nullopt, which the callers use to
// pass over objects that are not board tiles.
std::optional<PlacedTile> placedTile(const std::string& name) {
  PlacedTile t{};
  if (!name.starts_with("Component") || std::sscanf(name.c_str(), "Component%d_%d_%d", &t.k, &t.i, &t.c) != 3)
    return std::nullopt;
  return t;
}

// Board of 5 columns centred on the origin: the centre of row i, column c.
Vec2 centre5(int i, int c) { return {-2.0f + c, 2.0f - i}; }

// The tolerance takes up the float error of a tile that got to its cell by moving. Neighbouring
// cells are a whole unit apart, so two cells can't be mistaken for one another.
bool near(float a, float b) { return std::fabs(a - b) < 1e-4f; }

std::vector<std::string> fileLines(const std::string& path) { return test::linesOf(test::readText(path)); }

// Undoes the solution's records from last to first: the tile in each record's second cell goes back.
std::string undo(std::string layout, const std::string& solution) {
  // The order matters because a later slide may move the same tile again or use a cell that an
  // earlier one emptied. The record "7:12," says the tile went from cell 7 to cell 12, so undoing
  // it copies cell 12 back to 7 and leaves '#' in 12.
  auto moves = road::parseSolution(solution);
  EXPECT_TRUE(moves.has_value()) << solution;
  for (auto it = moves->rbegin(); it != moves->rend(); ++it) {
    layout[it->from] = layout[it->to];
    layout[it->to] = '#';
  }
  return layout;
}

// Each open() builds a new harness and engine, so a test may open several scenes in turn and finds
// no log lines or objects of the one before. Pointers and references taken from e() or conv() do
// not outlive the next open(). Resource files a test wants used are written to res before the
// scene is opened.
struct RoadScene : ::testing::Test {
  std::unique_ptr<test::EngineHarness> h;
  test::TempDir res;  // resources searched before the shipped ones

  void open(const std::string& scene, int pipeLevel = 3, int w = 540, int hgt = 1080, std::uint64_t seed = 5) {
    h = std::make_unique<test::EngineHarness>(w, hgt, "off", std::vector<std::string>{res.path()});
    // The seed is set before the scene opens, so whatever the scene draws while opening already
    // comes from the known stream.
    h->engine->random.setSeed(seed);
    h->open(scene, [&](Settings& s) { s.PipeLevel = pipeLevel; });
    // One frame runs here, so a test that counts frames starts with the scene's first frame
    // already behind it.
    h->frames(1);
  }
  Engine& e() { return *h->engine; }
  // The component is looked up anew at each call because open() and the Next operation both
  // replace the scene it lives in. findAny also returns inactive objects, as the NoBoardText
  // checks rely on.
  TransferRawToLevel& conv() {
    auto* c = e().findAny("TransferRawToLevel")->getComponent<TransferRawToLevel>();
    EXPECT_NE(c, nullptr);
    return *c;
  }
  // The object and its component must both exist, since the result is a reference and neither
  // lookup is checked.
  template <class C>
  C& control(const std::string& name) {
    return *e().findAny(name)->getComponent<C>();
  }
  std::string text(const std::string& name) { return e().findAny(name)->component<UIText>().text; }
  // Runs one frame after the operation, so its effects can be read at once. A test that counts
  // frames exactly calls e().callOperation itself to avoid this extra frame. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  void call(const std::string& op) {
    ASSERT_TRUE(e().callOperation(op)) << op;
    h->frames(1);
  }
  std::vector<GameObject*> tiles() {
    std::vector<GameObject*> out;
    for (GameObject* o : e().liveObjects())
      if (placedTile(o->name)) out.push_back(o);
    return out;
  }
  // Tiles not on the centre of the cell they were placed on.
  int tilesAway() {
    // A tile keeps the name it was given when it was placed, so the name tells its home cell
    // however far it has slid since. A count of 0 means the displayed board looks as it did before
    // the first slide. The home is worked out with centre5, so this holds for boards of five
    // columns only.
    int away = 0;
    for (GameObject* o : tiles()) {
      auto t = *placedTile(o->name);
      Vec2 home = centre5(t.i, t.c);
      away += !(near(o->position.x, home.x) && near(o->position.y, home.y));
    }
    return away;
  }
  // Touches down and lifts at the same point with no frame between, so the gesture has no movement
  // in it.
  void tap(Vec2 world) {
    h->touchWorld(TouchPhase::Began, {world.x, world.y, 0});
    h->touchWorld(TouchPhase::Ended, {world.x, world.y, 0});
  }
};

TEST(RandomSeed, AFreshSourceFromTheSeedRepeatsTheStream) {
  Random a(42);
  float first = a.value();
  // A second draw moves the stream on, which shows that seed() gives the number the source was
  // started with and not its current state.
  a.value();
  EXPECT_EQ(a.seed(), 42u);
  Random b(a.seed());
  EXPECT_EQ(b.value(), first);
  a.setSeed(9);
  EXPECT_EQ(a.seed(), 9u);
}

// Names longer than the string's inline buffer once read freed memory when the switch came from loadScene.
TEST(EngineSceneSwitch, ALoadedSceneKeepsALongName) {
  test::EngineHarness h;
  // The name has 34 characters, more than the usual standard libraries keep inside the string
  // object, so its text lives on the heap. A shorter name would not exercise this case.
  const std::string name = "AutoTransferRawToLevel_ChangeFixed";
  h.open("Start");
  // Another scene is already open, so this is a real switch, and the name is compared only after
  // the frame that follows.
  h.engine->loadScene(name);
  h.frames(1);
  EXPECT_EQ(h.engine->sceneName(), name);
  EXPECT_NE(h.engine->find(name), nullptr);
}

TEST(RoadArt, EveryPlacedCodeHasItsOwnShippedPicture) {
  // Tile and hint pictures go into the same set, so a hint that reuses the picture of a tile fails
  // just like two tiles sharing one.
  std::set<std::string> names;
  for (char code : std::string("udlrUDLRHVWXYZhvwxyzBb")) {
    std::string tile = road::tilePicture(code);
    ASSERT_FALSE(tile.empty()) << code;
    EXPECT_TRUE(names.insert(tile).second) << "two codes share " << tile;
    EXPECT_TRUE(fs::exists(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/road/" + tile + ".svg")) << tile;
    // The two codes 'B' and 'b' have a tile picture but no hint picture, so the checks below do
    // not apply to them.
    if (code == 'B' || code == 'b') {
      EXPECT_EQ(road::hintPicture(code), "") << code;
      continue;
    }
    std::string hint = road::hintPicture(code);
    EXPECT_TRUE(names.insert(hint).second) << hint;
    EXPECT_TRUE(fs::exists(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/road/" + hint + ".svg")) << hint;
  }
  EXPECT_EQ(road::tilePicture('W'), "road_middle_DR");
  EXPECT_EQ(road::tilePicture('#'), "");
  EXPECT_TRUE(fs::exists(std::string(TROTTAWAY_SOURCE_DIR) + "/resources/art/road/" + road::kSquarePicture + ".svg"));
}

// The check a designer runs from outside: ten slides, the replay, two saves; and a raw path that is not there.
TEST(RoadScenesCli, ShuffleReplayAndSaveThroughTheProgram) {
  test::TempDir d;
  std::string script;
  // The ten slides take frames 1 to 10 and the dump at frame 11 catches the board before the
  // replay starts at 12. Both saves come within the 12 frames (0.2 s) before the first slide back.
  // Ten slides at most need 0.2 s + 9 s, or 552 frames, so the replay is over by about frame 564
  // of the 700.
  for (int f = 1; f <= 10; ++f) script += "at " + std::to_string(f) + " call RandomMove\n";
  script += "at 11 dump " + d.path() + "/shuffled.json\n";
  script += "at 12 call AutoSolving\nat 13 call SaveLevelData\nat 14 call SaveLevelData\n";
  test::writeText(d.path() + "/s.txt", script);
  // 0.2 s and 1 s per slide at 60 frames a second, with room to spare.
  auto r = test::runTrottaway({"--headless", "--scene", "TransferRawToLevel", "--set", "PipeLevel=3", "--seed", "5",
                               "--input", d.path() + "/s.txt", "--dump", d.path() + "/end.json", "--data-dir",
                               d.path() + "/data", "--log", d.path() + "/log.txt", "--frames", "700"});
  ASSERT_EQ(r.status, 0) << r.err;

  // The same count as tilesAway(), taken from the dump because the board lives in another process.
  // It returns how many tiles are off their home cells.
  auto awayIn = [](const nlohmann::json& dump) {
    int away = 0, count = 0;
    for (auto& o : dump["objects"]) {
      auto t = placedTile(o["name"].get<std::string>());
      if (!t) continue;
      ++count;
      Vec2 home = centre5(t->i, t->c);
      away += !(near(o["position"][0].get<float>(), home.x) && near(o["position"][1].get<float>(), home.y));
    }
    EXPECT_EQ(count, 21);  // 25 cells, 4 of them empty
    return away;
  };
  EXPECT_GT(awayIn(nlohmann::json::parse(test::readText(d.path() + "/shuffled.json"))), 0);
  EXPECT_EQ(awayIn(nlohmann::json::parse(test::readText(d.path() + "/end.json"))), 0);

  auto saved = fileLines(d.path() + "/data/SliderPuzzles.txt");
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 4),
            std::vector<std::string>(saved.begin() + 4, saved.end()));
  const std::string &layout = saved[0], &answer = saved[1], &solution = saved[2];
  EXPECT_EQ(layout.size(), 25u);
  EXPECT_EQ(saved[3], "");
  auto moves = road::parseSolution(solution);
  // The ten calls give an upper bound only, so a solution with fewer records passes, but one
  // without any does not.
  ASSERT_TRUE(moves && !moves->empty() && moves->size() <= 10) << solution;
  // Undoing the saved slides gives back the road of the answer.
  std::string solved = undo(layout, solution);
  // Only the cells of the road are compared. Where the answer has '#', the layout may still hold a
  // tile that is no part of the road.
  for (int k = 0; k < 25; ++k)
    if (answer[k] != '#') {
      EXPECT_EQ(solved[k], answer[k]) << k << " " << solved;
    }
  // The line break belongs to the searched text, since without it "Length1" would also be found in
  // "Length10".
  EXPECT_NE(test::readText(d.path() + "/log.txt").find("AutoSolving Length" + std::to_string(moves->size()) + "\n"),
            std::string::npos);

  // Past the last raw path: a message where the board would be, and a normal exit.
  test::TempDir d2;
  r = test::runTrottaway({"--headless", "--scene", "TransferRawToLevel", "--set", "PipeLevel=10000", "--data-dir",
                          d2.path(), "--frames", "5", "--dump", d2.path() + "/end.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(test::readText(d2.path() + "/end.json"));
  // Starts as false so that a dump without any NoBoardText object fails at the end instead of
  // passing because the loop never met one.
  bool shown = false;
  for (auto& o : dump["objects"]) {
    EXPECT_FALSE(placedTile(o["name"].get<std::string>())) << o["name"];
    if (o["name"] == "NoBoardText") {
      shown = o["activeInHierarchy"].get<bool>();
      EXPECT_NE(o["text"].get<std::string>().find("No raw path 10000"), std::string::npos) << o["text"];
    }
  }
  EXPECT_TRUE(shown);
}

TEST_F(RoadScene, ReplayPutsEveryTileBackOneSlideASecondAfterAFifthOfASecond) {
  open("TransferRawToLevel");
  for (int k = 0; k < 10; ++k) call("RandomMove");
  const int slides = conv().moves();
  // With a single slide there would be no one-second step between slides for the replay to show.
  ASSERT_GT(slides, 1);
  ASSERT_GT(tilesAway(), 0);
  // Both strings are kept from before the replay, to be compared with the puzzle's own once the
  // tiles are back.
  const std::string layout = conv().levelData(), solution = conv().sliderLevelSolution();
  // The operation is called without the helper's extra frame, so the frames counted below start at
  // the press itself.
  e().callOperation("AutoSolving");
  EXPECT_EQ(conv().AutoSolvingData.size(), static_cast<std::size_t>(slides));
  // A second press while the replay runs would slide every tile twice; it is refused.
  h->frames(30);
  e().callOperation("AutoSolving");
  EXPECT_TRUE(e().log.contains("AutoSolving: a replay is already running"));
  // The last slide back comes at 0.2 s + (slides - 1) s.
  const int lastSlide = static_cast<int>(std::lround((0.2 + (slides - 1)) * 60));
  // With 4 slides the last one back comes at 3.2 s, frame 192. The 30 frames already run and the
  // 159 here reach frame 189, where a tile must still be away. The 6 after that reach frame 195,
  // where none may be. The margin of 3 frames on either side allows for rounding.
  h->frames(lastSlide - 3 - 30);
  EXPECT_GT(tilesAway(), 0);
  h->frames(6);
  EXPECT_EQ(tilesAway(), 0);
  // Runs more than one further second, so a slide too many would show up as a tile away from home.
  h->frames(70);
  EXPECT_EQ(tilesAway(), 0);
  EXPECT_FALSE(conv().replayRunning());
  EXPECT_TRUE(e().log.contains("AutoSolving Length" + std::to_string(slides)));
  // Only the displayed tiles went back: the puzzle keeps its shuffled layout and records.
  EXPECT_EQ(conv().levelData(), layout);
  EXPECT_EQ(conv().sliderLevelSolution(), solution);
}

TEST_F(RoadScene, AutoSolvingBeforeAnySlideOnlyLogs) {
  open("TransferRawToLevel");
  std::vector<Vec3> before;
  for (GameObject* o : tiles()) before.push_back(o->position);
  // The number of lines is taken before the press, so the check below can demand exactly one new
  // line.
  const auto logged = e().log.lines().size();
  call("AutoSolving");
  // Two seconds cover the 0.2 s delay and the one-second step after it, so a replay started by
  // mistake would have moved a tile by then.
  h->frames(120);
  std::vector<Vec3> after;
  for (GameObject* o : tiles()) after.push_back(o->position);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_TRUE(near(after[i].x, before[i].x) && near(after[i].y, before[i].y));
  ASSERT_EQ(e().log.lines().size(), logged + 1);
  EXPECT_NE(e().log.lines().back().find("AutoSolving"), std::string::npos);
  EXPECT_FALSE(conv().replayRunning());
}

TEST_F(RoadScene, EachCellShowsItsTileOrItsSquare) {
  open("TransferRawToLevel");
  for (int k = 0; k < 6; ++k) call("RandomMove");
  call("UseLineHint");  // hint tiles are drawn besides and are no placed tiles
  const std::string level = conv().levelData();
  int empty = 0;
  for (int k = 0; k < 25; ++k) {
    // Cell k lies in row k / 5 and column k % 5, so k = 7 is row 1, column 2, with its centre at
    // (0, 1).
    const Vec2 c = centre5(k / 5, k % 5);
    std::vector<GameObject*> here;
    for (GameObject* o : tiles())
      if (near(o->position.x, c.x) && near(o->position.y, c.y)) here.push_back(o);
    // The square is looked up for each cell, whether or not a tile covers it, so it must not be
    // removed when a tile stands there.
    ASSERT_NE(e().find("S" + std::to_string(k)), nullptr) << k;
    if (level[k] == '#') {
      ++empty;
      EXPECT_TRUE(here.empty()) << k;
      continue;
    }
    // Exactly one tile may stand on a filled cell. Two would mean a slide that left the picture of
    // another tile behind.
    ASSERT_EQ(here.size(), 1u) << k << " " << level;
    EXPECT_EQ(here[0]->tag, road::tileTag(level[k])) << k << " " << level;
    EXPECT_EQ(here[0]->component<SpriteRenderer>().sprite, road::tilePicture(level[k])) << k;
  }
  // A slide swaps a tile with an empty cell, so the six slides must leave the number of empty
  // cells at four.
  EXPECT_EQ(empty, 4);
}

TEST_F(RoadScene, TapsOnAnEmptyCellAndATileSlideItInEitherOrder) {
  // The scene is opened again for each order with the same seed, so both passes begin from a fresh
  // board without a slide.
  for (bool tileFirst : {true, false}) {
    open("TransferRawToLevel");
    const std::string level = conv().levelData();
    int v = -1, m = -1;
    // Looks for the first empty cell v that has a movable tile m beside it, and stops as soon as
    // one is found.
    for (int k = 0; k < 25 && v < 0; ++k) {
      if (level[k] != '#') continue;
      // The neighbours are tried without regard to the edges: cell 0 gives -1 and -5, and cell 4
      // gives 5, which lies in the next row. checkConnected has to come before level[n], because n
      // is used as an index only once the pair has been accepted.
      for (int n : {k + 1, k - 1, k + 5, k - 5})
        if (road::checkConnected(road::kConverterGrid, k, n) && road::isMovable(level[n])) {
          v = k;
          m = n;
          break;
        }
    }
    ASSERT_GE(v, 0) << level;
    // A tap on the start tile selects nothing.
    tap(centre5(level.find_first_of("udlr") / 5, level.find_first_of("udlr") % 5));
    // The value -1 stands for nothing selected, both here and in the two texts checked after the
    // slide.
    EXPECT_EQ(conv().selection.tile, -1);
    EXPECT_EQ(conv().selection.blank, -1);

    // The object is fetched before the slide, so the position check below proves that this very
    // tile moved and was not replaced by a new one.
    GameObject* tile = conv().tileAt(m);
    ASSERT_NE(tile, nullptr);
    const int first = tileFirst ? m : v, second = tileFirst ? v : m;
    tap(centre5(first / 5, first % 5));
    EXPECT_EQ(text(tileFirst ? "textManualSelectItem" : "textManualSelectBlank"), std::to_string(first));
    // The first tap only records a selection. The slide waits for the second tap, whichever of the
    // two cells came first.
    EXPECT_EQ(conv().moves(), 0);
    tap(centre5(second / 5, second % 5));
    EXPECT_EQ(conv().levelData()[v], level[m]) << tileFirst;
    EXPECT_EQ(conv().levelData()[m], '#');
    // A record names the cell the tile left and then the cell it came to, so a tile going from 7
    // to 12 is written "7:12,".
    EXPECT_EQ(conv().sliderLevelSolution(), std::to_string(m) + ":" + std::to_string(v) + ",");
    EXPECT_TRUE(near(tile->position.x, centre5(v / 5, v % 5).x) && near(tile->position.y, centre5(v / 5, v % 5).y));
    EXPECT_EQ(text("textMoveCount"), "Move: 1");
    EXPECT_EQ(text("textManualSelectBlank"), "-1");
    EXPECT_EQ(text("textManualSelectItem"), "-1");
    EXPECT_TRUE(e().log.contains("P1"));
    EXPECT_TRUE(e().log.contains("P2"));
    EXPECT_TRUE(e().log.contains("Position:" + std::to_string(m)));
    EXPECT_EQ(text("message"), "Previous Blank Position:" + std::to_string(v));
  }
}

TEST_F(RoadScene, ARawPathThatCannotBeReadShowsAMessageInsteadOfABoard) {
  // A valid path of 25 characters, one for each cell row by row. The letters follow the road: A to
  // E along the first row, F to J back along the second, K to O along the third, and P below O.
  // The bad lines further down are this one with a character missing or replaced.
  const std::string good = "ABCDEJIHGFKLMNO####P#####";
  struct Case {
    const char* what;
    std::string text;
    int level;
    const char* shown;  // part of the message; "" when a board is expected
  };
  // The level is the index of a line counted from 0. Three lines ending in a line break therefore
  // have levels 0 to 2, and level 3 falls on the empty piece behind the last break, which must not
  // count as a path.
  const Case cases[] = {
      {"the last line", good + "\n" + good + "\n" + good + "\n", 2, ""},
      {"the empty piece after the final line break", good + "\n" + good + "\n" + good + "\n", 3, "No raw path 3"},
      {"far past the end", good + "\n" + good + "\n", 1000, "No raw path 1000"},
      {"past the end without a final line break", good + "\n" + good, 2, "No raw path 2"},
      {"a line too short", good + "\n" + good.substr(1) + "\n", 1, "24 characters"},
      {"a character off the alphabet", good + "\n" + "ABCDEJIHGFKLMNO####?#####\n", 1, "'?'"},
      {"the first line after a byte-order mark", "\xEF\xBB\xBF" + good + "\n" + good + "\n", 0, ""},
  };
  for (const Case& c : cases) {
    // The file goes into the folder searched before the shipped resources and must be there before
    // the scene opens, so that it takes the place of the shipped file of that name.
    test::writeText(res.path() + "/RawLevels_5x5_S0.txt", c.text);
    open("TransferRawToLevel", c.level);
    GameObject* none = e().findAny("NoBoardText");
    // An empty expected text means that the level is readable: the message stays hidden and the 21
    // tiles are on the board.
    if (!*c.shown) {
      EXPECT_FALSE(none->activeInHierarchy()) << c.what;
      EXPECT_EQ(tiles().size(), 21u) << c.what;
      continue;
    }
    EXPECT_TRUE(none->activeInHierarchy()) << c.what;
    EXPECT_NE(none->component<UIText>().text.find(c.shown), std::string::npos)
        << c.what << ": " << none->component<UIText>().text;
    EXPECT_TRUE(tiles().empty()) << c.what;
    // Without a board the squares under the cells are missing as well, not just the tiles.
    EXPECT_EQ(e().findAny("S0"), nullptr) << c.what;
    // The buttons do nothing harmful without a board.
    for (const char* op : {"RandomMove", "AutoSolving", "UseLineHint", "SaveLevelData", "textChange"}) call(op);
    // One and a half seconds go past the 0.2 s delay and the first step of a replay, so whatever
    // AutoSolving might have started would have run by now.
    h->frames(90);
    EXPECT_FALSE(fs::exists(e().dataPath + "/SliderPuzzles.txt")) << c.what;
    call("Next");
    // Next must still move on from a path that can't be read, or the user would be stuck at that
    // level.
    EXPECT_EQ(h->settings().PipeLevel, c.level + 1);
    EXPECT_EQ(e().sceneName(), "TransferRawToLevel");
  }
}

TEST_F(RoadScene, EveryOperationHasALabelledButtonAndTheTextsAreShown) {
  struct Case {
    const char* scene;
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {"TransferRawToLevel", {"RandomMove", "AutoSolving", "UseLineHint", "SaveLevelData", "Next", "textChange"}},
      {"AutoTransferRawToLevel",
       {"Go", "CreateLevel", "UseLineHint", "AutoSolving", "textChange", "Next", "ResetData"}},
      {"AutoTransferRawToLevel_ChangeFixed",
       {"Go", "CreateLevel", "UseLineHint", "AutoSolving", "textChange", "Next", "ResetData"}},
  };
  for (const Case& c : cases) {
    open(c.scene);
    for (const std::string& op : c.ops) {
      // A button's object is named after its operation with "Button" added, and its first child
      // carries the label. A new operation has to follow this pattern to be found here.
      GameObject* b = e().find(op + "Button");
      ASSERT_NE(b, nullptr) << c.scene << " " << op;
      EXPECT_EQ(b->component<UIButton>().operation, op);
      EXPECT_TRUE(e().hasOperation(op)) << c.scene << " " << op;
      ASSERT_FALSE(b->children().empty());
      EXPECT_EQ(b->children()[0]->component<UIText>().text, op);
    }
    for (const char* t : {"textMoveCount", "message", "textManualSelectBlank", "textManualSelectItem"})
      EXPECT_NE(e().find(t), nullptr) << c.scene << " " << t;
  }
  // A click on a button runs its operation.
  open("TransferRawToLevel");
  // The click goes to the middle of the button's rectangle on screen, so this covers the way from
  // a screen position to the operation, which the helper call() skips.
  ASSERT_TRUE(BackendAccess::uiClickAt(e(), e().screenRectOf(*e().find("RandomMoveButton")).center()));
  h->frames(1);
  EXPECT_EQ(text("textMoveCount"), "Move: 1");
}

// Screen rectangles of the texts and buttons that must stay readable and apart.
std::vector<std::pair<std::string, ScreenRect>> widgetRects(Engine& e) {
  std::vector<std::pair<std::string, ScreenRect>> out;
  for (const char* panel : {"TextPanel", "ButtonPanel"}) {
    for (GameObject* row : e.find(panel)->children()) {
      // A button has its label as a child, so without the second test its label would be measured
      // in place of the button. Any other row with children is taken as a container, and its parts
      // are measured one level down.
      if (row->children().empty() || row->getComponent<UIButton>()) {
        out.emplace_back(row->name, e.screenRectOf(*row));
      } else {
        for (GameObject* part : row->children()) out.emplace_back(part->name, e.screenRectOf(*part));
      }
    }
  }
  return out;
}

// Half a pixel of slack keeps edges that touch or are rounded from counting as an overlap. If a
// ends at 100 and b begins at 99.6, they are still apart, because 99.6 is not below 99.5.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w - 0.5f && b.x < a.x + a.w - 0.5f && a.y < b.y + b.h - 0.5f && b.y < a.y + a.h - 0.5f;
}

TEST_F(RoadScene, TextsAndButtonsStayOnScreenApartAndOffTheBoardAtDesktopAndPhoneSizes) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{540, 1080}, {1280, 800}, {1080, 1080}, {1920, 1080}};
  struct Scene {
    const char* name;
    int n;
  };
  const Scene scenes[] = {{"TransferRawToLevel", 5},
                          {"AutoTransferRawToLevel", 6},
                          {"AutoTransferRawToLevel_ChangeFixed", 4}};
  auto check = [&](const Scene& s, Size size, const std::string& how) {
    const std::string at = std::string(s.name) + " " + std::to_string(size.w) + "x" + std::to_string(size.h) + how;
    // The board is n units wide around the origin, so its top left corner is (-n/2, n/2) and its
    // bottom right (n/2, -n/2). Screen y grows downwards, which makes b->y - a->y the positive
    // height.
    auto a = e().worldToScreen({-s.n / 2.0f, s.n / 2.0f, 0}), b = e().worldToScreen({s.n / 2.0f, -s.n / 2.0f, 0});
    ASSERT_TRUE(a && b);
    ScreenRect board{a->x, a->y, b->x - a->x, b->y - a->y};
    EXPECT_GE(board.x, -0.5f) << at;
    EXPECT_LE(board.x + board.w, size.w + 0.5f) << at;
    EXPECT_GE(board.w, 250) << at;
    auto rects = widgetRects(e());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const auto& [name, r] = rects[i];
      EXPECT_GE(r.x, 0) << at << " " << name;
      EXPECT_GE(r.y, 0) << at << " " << name;
      EXPECT_LE(r.x + r.w, size.w + 0.5f) << at << " " << name;
      // The advert banner takes the lowest 160 canvas units.
      EXPECT_LE(r.y + r.h, size.h - 160 * e().canvasScale() + 0.5f) << at << " " << name;
      EXPECT_GE(r.h, 30) << at << " " << name;
      EXPECT_FALSE(overlap(r, board)) << at << " " << name;
      // Starting at i + 1 compares each pair once and never a rectangle with itself.
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(overlap(r, rects[j].second)) << at << " " << name << " and " << rects[j].first;
    }
    for (const char* t :
         {"Title", "PipeLevelText", "textMoveCount", "message", "textManualSelectBlank", "GoLabel", "NextLabel"}) {
      // Not every scene has each of these texts, so one that is missing is passed over and only
      // those found are measured.
      if (GameObject* o = e().find(t)) {
        // The font size is in canvas units, so it is the scaled size on screen that must reach 16
        // pixels.
        EXPECT_GE(o->component<UIText>().fontSize * e().canvasScale(), 16) << at << " " << t;
      }
    }
  };
  for (const Scene& s : scenes) {
    for (Size size : sizes) {
      open(s.name, 3, size.w, size.h);
      check(s, size, "");
    }
    // A window resized after the scene opened is laid out again.
    open(s.name, 3, 540, 1080);
    // Only the engine's screen size changes here, and the scene is not opened again. The one frame
    // that follows has to be enough to lay it out anew.
    e().screenWidth = 1280;
    e().screenHeight = 800;
    h->frames(1);
    check(s, {1280, 800}, " after a resize");
  }
}

// The 4x4 converter's scene writes what the tool's run writes for the same seed, and its board buttons
// then show the last level written.
TEST_F(RoadScene, FourByFourSceneWritesWhatTheToolWritesAndShowsTheLastLevel) {
  open("AutoTransferRawToLevel_ChangeFixed", 3, 540, 1080, 11);
  call("Go");
  ASSERT_TRUE(e().log.contains("Done!!"));
  const std::string file = e().dataPath + "/" + std::string(road::kConvert4x4File);
  const std::string scene = test::readText(file);
  ASSERT_FALSE(scene.empty());

  test::TempDir tool;
  // The run gets the same resources as the scene and the same seed, 11, but a folder of its own,
  // so the two output files can be compared byte for byte.
  road::Convert4x4Run run(road::engineResources(e()), 11, RunSinks{tool.path(), {}});
  ASSERT_EQ(runToEnd(run), StepResult::Done) << run.report().error;
  EXPECT_EQ(scene, test::readText(tool.path() + "/" + std::string(road::kConvert4x4File)));

  auto lines = fileLines(file);
  ASSERT_GE(lines.size(), 6u);
  // A record takes six lines: header, layout, answer, solution, raw path and an empty line. The
  // last record begins six lines from the end, so its layout is five from the end.
  const std::string layout = lines[lines.size() - 5];
  call("CreateLevel");
  int placed = 0;
  for (GameObject* o : tiles()) {
    auto t = *placedTile(o->name);
    ++placed;
    EXPECT_EQ(o->tag, road::tileTag(layout[t.k])) << o->name << " " << layout;
    // A 4x4 board centred on the origin has its first cell at (-1.5, 1.5), so row 1, column 2 lies
    // at (0.5, 0.5).
    EXPECT_TRUE(near(o->position.x, -1.5f + t.c) && near(o->position.y, 1.5f - t.i)) << o->name;
  }
  // The expected number of tiles is counted from the layout itself, since it differs from level to
  // level.
  int codes = 0;
  for (char c : layout) codes += road::placesTile(c);
  EXPECT_EQ(placed, codes);
  // Pressed again, the board replaces the one shown instead of piling up on it.
  call("CreateLevel");
  EXPECT_EQ(static_cast<int>(tiles().size()), codes);
  int squares = 0;
  for (GameObject* o : e().liveObjects()) squares += o->tag == "square";
  EXPECT_EQ(squares, 16);
  EXPECT_NE(text("message").find("Done!!"), std::string::npos);

  // A short raw resource is reported on screen and writes nothing.
  std::string short99;
  // A line is 16 characters and a line break, so the loop below stops adding at 99 * 17
  // characters. That makes 99 whole lines, one fewer than the 100 the converter needs.
  const std::string shipped = *e().resources.text("PipeLineRawLevels");
  for (auto line : textLines(shipped))
    if (short99.size() < 99 * 17) short99 += std::string(line) + "\n";
  test::writeText(res.path() + "/PipeLineRawLevels.txt", short99);
  open("AutoTransferRawToLevel_ChangeFixed");
  call("Go");
  EXPECT_NE(text("message").find("PipeLineRawLevels"), std::string::npos) << text("message");
  EXPECT_FALSE(fs::exists(e().dataPath + "/" + std::string(road::kConvert4x4File)));
  // Next goes on to the interactive converter with the next raw path.
  call("Next");
  EXPECT_EQ(e().sceneName(), "TransferRawToLevel");
  EXPECT_EQ(h->settings().PipeLevel, 4);
}

TEST_F(RoadScene, SixBySixSceneWritesWhatTheToolWrites) {
  // Three raw paths per resource keep the run short.
  for (int s = 0; s < 36; ++s)
    test::writeText(res.path() + "/" + road::rawPathFileName(6, s), road::rawPathsFrom(6, s, 3));
  open("AutoTransferRawToLevel", 3, 540, 1080, 7);
  call("Go");
  road::Convert6x6Options options;
  // The seed given to open() must be repeated here, as the outputs agree only when both runs draw
  // from the same stream.
  options.seed = 7;
  test::TempDir tool;
  road::Convert6x6Run run(road::engineResources(e()), options, RunSinks{tool.path(), {}});
  ASSERT_EQ(runToEnd(run), StepResult::Done) << run.report().error;
  // An empty list would let the comparison below pass without looking at a single file.
  ASSERT_FALSE(run.report().files.empty());
  for (const std::string& f : run.report().files)
    EXPECT_EQ(test::readText(e().dataPath + "/" + f), test::readText(tool.path() + "/" + f)) << f;
  call("CreateLevel");
  EXPECT_EQ(control<road::AutoTransferRawToLevel>("AutoTransferRawToLevel").Dimension, 6);
  EXPECT_FALSE(tiles().empty());
}

TEST_F(RoadScene, RawPathGeneratorSceneWritesTheShippedFilesOneStartCellAFrame) {
  open("AutoCreatePipeLineLevels");
  // Only the one frame run by open() has passed, so the file of the last start cell can't be there
  // yet if the scene does one cell a frame.
  EXPECT_FALSE(fs::exists(e().dataPath + "/" + road::rawPathFileName(6, 35)));
  // The 36 start cells need 36 frames, and the few more leave room for the closing "Done" line.
  h->frames(40);
  for (int s = 0; s < 36; ++s) {
    const std::string name = road::rawPathFileName(6, s);
    EXPECT_EQ(test::readText(e().dataPath + "/" + name), test::sourceText("resources/road/" + name)) << name;
  }
  EXPECT_TRUE(e().log.contains(road::startPointLogLine(6, 0)));
  EXPECT_TRUE(e().log.contains(road::startPointLogLine(6, 35)));
  EXPECT_EQ(e().log.lines().back(), "Done");
  EXPECT_EQ(control<road::AutoCreatePipeLineLevels>("AutoCreatePipeLineLevels").fileLines, road::kMaxRawRoads);
}

TEST_F(RoadScene, RawPathGeneratorSceneStopsAtAFailedWriteAndSaysSo) {
  open("AutoCreatePipeLineLevels");
  // A folder standing where the third file belongs makes the append fail, whatever rights the user
  // running the test has.
  fs::create_directories(e().dataPath + "/" + road::rawPathFileName(6, 2));
  h->frames(2);
  EXPECT_TRUE(fs::exists(e().dataPath + "/" + road::rawPathFileName(6, 1))) << "one start cell a frame";
  h->frames(40);
  const std::vector<std::string>& log = e().log.lines();
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(log.back().starts_with("cannot append to " + e().dataPath + "/" + road::rawPathFileName(6, 2)))
      << log.back();
  // The message also lists the files finished before the failure, in the order they were written,
  // so the user knows what a second run would append to.
  EXPECT_TRUE(log.back().ends_with("; already appended to RawLevels_6x6_S0.txt, RawLevels_6x6_S1.txt")) << log.back();
  EXPECT_FALSE(e().log.contains("Done"));
  EXPECT_FALSE(e().log.contains(road::startPointLogLine(6, 3))) << "the run stops at the failing start cell";
  GameObject* generator = e().findAny("AutoCreatePipeLineLevels");
  ASSERT_NE(generator, nullptr);
  // The generator counts as done after a failure too, so the later frames do not take up the run
  // again.
  EXPECT_TRUE(generator->component<road::AutoCreatePipeLineLevels>().done);
  EXPECT_EQ(text("message"), std::string("Stopped after 2 raw path files written: ").append(log.back()));
}

TEST_F(RoadScene, RecordScanSceneLogsWhatTheToolLogs) {
  open("GenBestMoveData");
  std::vector<std::string> expected;
  // With no folder given, the scan only hands its lines to the callback, which collects them as
  // the expected log.
  road::ScanRecordsRun scan(road::engineResources(e()),
                            RunSinks{"", [&](const std::string& line) { expected.push_back(line); }});
  runToEnd(scan);
  const auto& log = e().log.lines();
  // The scene may log other lines first, so the comparison starts at the first expected line. From
  // there the expected lines must follow one another without a gap.
  auto first = std::find(log.begin(), log.end(), expected.front());
  ASSERT_NE(first, log.end());
  ASSERT_GE(static_cast<std::size_t>(log.end() - first), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), first));
  EXPECT_EQ(std::count(log.begin(), log.end(), "Done!!"), 18);
  EXPECT_NE(text("message").find("18 collections"), std::string::npos) << text("message");
}

}  // namespace
}  // namespace tw
