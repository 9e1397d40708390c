// The link screens as scenes: the player's strokes and messages, the two editors' taps, records and
// signs, a second size press, unwritable files, the two passes, and the layout at four screen sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "cli_helpers.h"
#include "harness.h"
#include "tools/link/link_editor_control.h"
#include "rules/link_levels.h"
#include "tools/link/link_player_control.h"
#include "tools/link/link_screen_control.h"
#include "ui/popups.h"

namespace tw::test {
namespace {

using test::readText;
using test::writeText;

// The 4x4 example level in row form, and a 5x5 level 2 after it.
constexpr const char* kExample =
    "Level 1\n4x4\nA##B\n####\n#CC#\nA##B\n\nSolution\nAabB\naabb\naCCb\nAccB\n\n"
    "Level 2\n5x5\nA###B\n#####\n##C##\n#####\nA#C#B\n\nSolution\nAaaaB\nabbbb\naaCcb\n#####\nA#C#B\n\n";

// A folder of resources searched before the shipped ones.
struct ResourceDir {
  // The folder and its files must exist before the engine looks resources up. An empty linkLevels
  // string writes no LinkLevels.txt at all, so the lookup falls through to whatever other folder
  // offers that name.
  TempDir dir;
  ResourceDir(const std::string& linkLevels, const std::vector<std::pair<std::string, std::string>>& more) {
    if (!linkLevels.empty()) writeText(dir.path() + "/LinkLevels.txt", linkLevels);
    for (const auto& [name, text] : more) writeText(dir.path() + "/" + name + ".txt", text);
  }
};

// A screen pixel inside cell k of a 4x4 board at 540x1080, for scripts run by the program: 135-pixel cells
// across the width, the board's top between 235 and 260 pixels down (the panels above it differ by screen),
// so each point lies within 20 pixels of its cell's centre.
Vec2 pixelOf4x4(int k) {
  // The column is k % 4 and the row k / 4. Cell 6 is column 2, row 1, which gives x = 67.5 + 270 =
  // 337.5 and y = 248 + 67.5 + 135 = 450.5. The numbers hold for a 540x1080 screen and a 4x4 board
  // and for no other pairing.
  return {67.5f + 135.0f * static_cast<float>(k % 4), 248 + 67.5f + 135.0f * static_cast<float>(k / 4)};
}

// Fixture that runs one link scene in a headless engine. Tests open a scene, press its operations
// by name, send touches or mouse input at board cells, and read back texts, scene objects, data
// files and log lines. Cells are numbered row by row from the top left, and cell k is the scene
// object "S" followed by k.
class LinkScene {
 public:
  explicit LinkScene(const std::string& linkLevels = kExample, int width = 540, int height = 1080,
                     const std::vector<std::pair<std::string, std::string>>& moreResources = {})
      : res(linkLevels, moreResources), h(width, height, "off", {res.dir.path()}) {}

  // The level goes in through the settings callback rather than after opening, because the scene
  // builds its board from SelectedLevel. One frame then runs before the test looks at anything.
  void open(const std::string& scene, int level = 1) {
    h.open(scene, [level](Settings& s) { s.SelectedLevel = level; });
    h.frames(1);
  }
  Engine& e() { return *h.engine; }
  GameObject* find(const std::string& name) { return e().find(name); }
  std::string text(const std::string& name) {
    GameObject* o = e().findAny(name);
    // An object that is missing, or that carries no UIText, gives a marker with its name. A check
    // for an empty text therefore still fails when the object isn't there.
    UIText* t = o ? o->getComponent<UIText>() : nullptr;
    return t ? t->text : "<no text " + name + ">";
  }
  bool active(const std::string& name) {
    // A missing object and a hidden one both give false. A test that expects false learns that
    // nothing is shown, not that the object exists.
    GameObject* o = e().findAny(name);
    return o && o->activeInHierarchy();
  }
  // Runs a frame after the operation so its effects are in place for the next check. A failed
  // ASSERT leaves just this helper, so the test goes on without that frame. Tests that count
  // frames call callOperation directly instead.
  void call(const std::string& op) {
    ASSERT_TRUE(e().callOperation(op)) << op;
    h.frames(1);
  }
  // The screen pixel of the centre of cell k through the camera; with no board, where a 4x4 board's would be.
  Vec2 cellPixel(int k) {
    // The position comes from the live square, so strokes follow the board to any size and screen
    // shape. The fallback lets tests touch an empty screen and show that nothing happens.
    GameObject* square = find("S" + std::to_string(k));
    auto px = square ? e().worldToScreen(square->position) : std::nullopt;
    return px ? *px : pixelOf4x4(k);
  }
  // A stroke as a finger draws it: down on the first cell, onto it, onto each next cell a frame apart, up.
  void stroke(const std::vector<int>& cells) {
    // The first cell is sent twice, as Began and then as Moved, so a stroke over six cells makes
    // eight touch events. The list must not be empty, since front() and back() are read unchecked.
    h.touchPixel(TouchPhase::Began, cellPixel(cells.front()));
    for (int k : cells) h.touchPixel(TouchPhase::Moved, cellPixel(k));
    h.touchPixel(TouchPhase::Ended, cellPixel(cells.back()));
  }
  void tap(int k) { tapPixel(cellPixel(k)); }
  void tapPixel(Vec2 p) {
    h.touchPixel(TouchPhase::Began, p);
    h.touchPixel(TouchPhase::Ended, p);
  }
  // Press and release go in separate frames, as a real click would. The release frame sets no
  // position and relies on the one left by the press.
  void mouseClick(int k) {
    const Vec2 p = cellPixel(k);
    h.frames(1, [&] {
      e().input.mousePosition = p;
      e().input.mouseDown[0] = e().input.mouseHeld[0] = true;
    });
    h.frames(1, [&] {
      e().input.mouseUp[0] = true;
      e().input.mouseHeld[0] = false;
    });
  }
  // The value goes in through setText rather than by writing the text member, so the field's own
  // handling of input is part of what the tests run.
  void type(const std::string& field, const std::string& value) {
    GameObject* o = find(field);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->getComponent<UITextField>(), nullptr);
    o->getComponent<UITextField>()->setText(value);
  }
  std::vector<std::string> segmentNames() {
    std::vector<std::string> names;
    for (GameObject* o : e().liveObjects()) {
      // rfind with position 0 is a prefix test. The sprite condition is needed because the status
      // text "Linestext" also begins with "Line" but is no segment.
      if (o->name.rfind("Line", 0) == 0 && o->getComponent<SpriteRenderer>()) names.push_back(o->name);
    }
    // Names come in the order liveObjects lists them, and tests compare that order with the order
    // in which the stroke was drawn.
    return names;
  }
  int count(const std::string& tag) { return static_cast<int>(e().findAllWithTag(tag).size()); }
  // Tests compare the result with an empty string to show that nothing has been written yet.
  std::string dataFile(const std::string& name) { return readText(e().dataPath + "/" + name); }
  bool logged(const std::string& part) {
    const auto& lines = e().log.lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  // res must stay above h. Members are built in declaration order and h is given the folder's
  // path; they are destroyed in reverse, so the folder outlasts the engine that reads from it.
  ResourceDir res;
  EngineHarness h;
};

TEST(LinkPlayer, TheExampleLevelIsSolvedByItsThreeStrokes) {
  LinkScene s;
  s.open("CreateLevels");
  EXPECT_EQ(s.text("Titletext"), "Level 1");
  EXPECT_EQ(s.text("Dimensiontext"), "4x4");
  EXPECT_EQ(s.text("Linestext"), "lines:0/3     moves: 0");
  EXPECT_FALSE(s.active("LevelCompleted"));

  // The path joins the two A dots at cells 0 and 12. Six cells give five segments, each named
  // after the cells it joins in drawing order.
  s.stroke({0, 1, 5, 4, 8, 12});
  EXPECT_EQ(s.segmentNames(), (std::vector<std::string>{"Line0-1", "Line1-5", "Line5-4", "Line4-8", "Line8-12"}));
  EXPECT_EQ(s.text("Linestext"), "lines:1/3     moves: 1");
  EXPECT_EQ(s.text("checkCompltetdtext"), "1");
  // Segments sit between their cells with the colour tag; steps within a column are turned.
  GameObject* across = s.find("Line0-1");
  GameObject* down = s.find("Line1-5");
  ASSERT_TRUE(across && down);
  EXPECT_EQ(across->tag, "blue");
  // Cells are one unit apart and the board is centred on the origin, so cell 0 is at (-1.5, 1.5)
  // and cell 1 at (-0.5, 1.5); the midpoint is (-1, 1.5). Cell 5 lies at (-0.5, 0.5), which puts
  // Line1-5 at (-0.5, 1).
  EXPECT_EQ(across->position, (Vec3{-1, 1.5f, 0}));
  EXPECT_EQ(across->rotation.z, 0);
  EXPECT_EQ(down->position, (Vec3{-0.5f, 1, 0}));
  EXPECT_EQ(down->rotation, (Vec3{0, 0, 90}));

  s.stroke({3, 2, 6, 7, 11, 15});
  s.stroke({9, 13, 14, 10});
  EXPECT_TRUE(s.active("LevelCompleted"));
  EXPECT_EQ(s.text("checkCompltetdtext"), "3");
  EXPECT_EQ(s.text("Linestext"), "lines:2/3     moves: 2") << "the completing release leaves the status line";
  // Strokes of 6, 6 and 4 cells leave 5 + 5 + 3 = 13 segments.
  EXPECT_EQ(s.segmentNames().size(), 13u);
}

TEST(LinkPlayer, AMouseDragDrawsLikeAFingerAndUpdateDataShowsTheBoard) {
  LinkScene s;
  s.open("CreateLevels");
  Input& in = s.e().input;
  // The press has a frame of its own and the loop below starts on cell 0 again, so the mouse goes
  // through the same sequence of steps as stroke() does with a finger.
  s.h.frames(1, [&] {
    in.mousePosition = s.cellPixel(0);
    in.mouseDown[0] = in.mouseHeld[0] = true;
  });
  for (int k : {0, 1, 5, 4, 8, 12}) {
    s.h.frames(1, [&] {
      in.mousePosition = s.cellPixel(k);
      in.mouseHeld[0] = true;
    });
  }
  s.h.frames(1, [&] {
    in.mouseUp[0] = true;
    in.mouseHeld[0] = false;
  });
  EXPECT_EQ(s.segmentNames(), (std::vector<std::string>{"Line0-1", "Line1-5", "Line5-4", "Line4-8", "Line8-12"}));
  EXPECT_EQ(s.text("Linestext"), "lines:1/3     moves: 1");
  s.call("updateData");
  // Sixteen cells row by row, each followed by a comma, the last one included. Dots are capitals
  // and drawn cells the matching small letter: the stroke turned cells 1, 4, 5 and 8 into 'a',
  // while the dots at 0 and 12 stay 'A'.
  EXPECT_EQ(s.text("gameDatatext"), "A,a,#,B,a,a,#,#,a,C,C,#,A,#,#,B,");
  EXPECT_EQ(s.text("startObjecttext"), "") << "the release cleared the stroke";
  EXPECT_EQ(s.text("endObjecttext"), "");
}

TEST(LinkPlayer, StrokesEraseCutAndRetractTheirSceneObjects) {
  LinkScene s;
  s.open("CreateLevels");
  s.stroke({0, 1, 5, 4, 8, 12});
  // Down on a line cell keeps the line up to it.
  s.tap(5);
  // The cut keeps 0-1-5 and drops the segments 5-4, 4-8 and 8-12.
  EXPECT_EQ(s.segmentNames(), (std::vector<std::string>{"Line0-1", "Line1-5"}));
  // Back along the line removes the last segment.
  s.stroke({5, 1});
  EXPECT_EQ(s.segmentNames(), (std::vector<std::string>{"Line0-1"}));
  // Down on a dot erases its colour.
  s.tap(12);
  // The remaining segment 0-1 no longer reaches cell 12, yet it goes too: a press on either dot
  // clears the colour's whole line.
  EXPECT_TRUE(s.segmentNames().empty());
  // The count of joined pairs falls back to 0, but moves stays at 1: the cut, the step back and
  // the erasing tap added none.
  EXPECT_EQ(s.text("Linestext"), "lines:0/3     moves: 1");
}

TEST(LinkPlayer, AMissingCutShortOrUnwinnableRecordShowsAMessageAndNoBoard) {
  struct Case {
    const char* what;
    std::string text;
    int level;
    const char* shows;  // part of the message
  };
  // In the last two cases the record is complete but can't be won, because a dot letter needs
  // exactly two cells. In the final one B stands on cells 3, 14 and 15.
  const Case cases[] = {
      {"no record for the level", kExample, 7, "no record for level 7"},
      {"record cut short inside the board", "Level 1\n4x4\nA##B\n####", 1, "cut short"},
      {"header on the last line", "Level 1", 1, "cut short"},
      {"no resource at all", "", 1, "LinkLevels"},
      {"a letter on one cell", "Level 1\n4x4\nA##B\n####\n#CC#\n###B\n\n", 1, "dot 'A' stands on 1 cells, not 2"},
      {"a letter on three cells", "Level 2\n4x4\nA##B\n####\n#CC#\nA#BB\n\n", 2, "dot 'B' stands on 3 cells, not 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkScene s(c.text);
    // The fixture wrote no file for this case, so any text found here comes from another resource
    // folder and the missing-resource message can't be expected.
    if (c.text.empty() && s.e().resources.text("LinkLevels")) continue;  // shipped content answers instead
    s.open("CreateLevels", c.level);
    // There is no square to aim at, so cellPixel falls back to where a 4x4 board would be. The
    // stroke shows that input over the message is harmless and completes nothing.
    s.stroke({0, 1, 5});
    EXPECT_TRUE(s.active("LevelMissingText"));
    EXPECT_NE(s.text("LevelMissingText").find(c.shows), std::string::npos) << s.text("LevelMissingText");
    EXPECT_EQ(s.count("square"), 0);
    EXPECT_TRUE(s.logged("LinkLevels")) << "one log line names the resource";
    EXPECT_FALSE(s.active("LevelCompleted"));
  }
}

TEST(LinkPlayer, NextAndPreviousStayWithinOneToFifty) {
  struct Case {
    int level;
    const char* op;
    int expected;
  };
  // The first two cases press against the ends of the range and must stay put; the other two move
  // one step inside it.
  for (const Case& c :
       {Case{1, "PreviousLevel", 1}, Case{50, "NextLevel", 50}, Case{1, "NextLevel", 2}, Case{2, "PreviousLevel", 1}}) {
    SCOPED_TRACE(std::string(c.op) + " from " + std::to_string(c.level));
    LinkScene s;
    s.open("CreateLevels", c.level);
    s.call(c.op);
    // Together with the frame inside call() this gives the reload two frames before the scene is
    // examined.
    s.h.frames(1);
    EXPECT_EQ(s.h.settings().SelectedLevel, c.expected);
    EXPECT_EQ(s.e().sceneName(), "CreateLevels");
    // Level 50 has no record in the example text, so its case is checked by the setting and scene
    // name alone. Level 2 exists as a 5x5 board; a count of 25 squares also shows that the old 16
    // are gone.
    if (c.expected == 2) {
      EXPECT_EQ(s.text("Titletext"), "Level 2");
      EXPECT_EQ(s.text("Dimensiontext"), "5x5");
      EXPECT_EQ(s.count("square"), 25) << "the reloaded scene has one board";
    }
  }
}

// The cells of one colour's line in a solved board, from its first dot to the other: a path through every
// cell of that colour.
std::vector<int> lineOf(const std::string& solved, int n, char dot) {
  const char line = static_cast<char>(dot - 'A' + 'a');
  // The dot must occur in the solved board, because the position is used as an index without a
  // check. The caller meets this by skipping letters that the record's board lacks.
  const int start = static_cast<int>(solved.find(dot));
  // Counts both dots and the line cells between them. This is the length a finished path must
  // have.
  const auto cellsOfColour = std::count_if(solved.begin(), solved.end(), [&](char c) { return c == dot || c == line; });
  std::vector<int> path{start};
  std::vector<bool> used(solved.size());
  used[start] = true;
  // Depth-first search that extends the path one cell at a time and backs out of dead ends. It is
  // a std::function so that it can call itself. In "AabBaabbaCCbAccB" colour A has six cells:
  // going down from 0 through 4 leaves cells behind and fails, so the search returns to 0, goes
  // right, and finds 0, 1, 5, 4, 8, 12.
  std::function<bool()> extend = [&]() -> bool {
    const int at = path.back();
    if (static_cast<long>(path.size()) == cellsOfColour) return solved[at] == dot;
    // The neighbours above, below, left and right. A step off the left or right edge becomes -1,
    // or it would wrap to the next row: on a 4-wide board cell 4 has no left neighbour, though
    // cell 3 exists. Steps past the top or bottom are caught by the range check below.
    for (int next : {at - n, at + n, at % n ? at - 1 : -1, at % n < n - 1 ? at + 1 : -1}) {
      if (next < 0 || next >= n * n || used[next] || (solved[next] != line && solved[next] != dot)) continue;
      // The second dot may be entered just as the last cell. In the example above the path 0, 4, 8
      // could step onto the dot at 12, but that would make four cells of six, so the step is
      // refused.
      if (solved[next] == dot && static_cast<long>(path.size()) + 1 != cellsOfColour) continue;
      used[next] = true;
      path.push_back(next);
      if (extend()) return true;
      // Undoes the step, so the cell is free again for a route that reaches it another way.
      path.pop_back();
      used[next] = false;
    }
    return false;
  };
  // An empty result means the colour's cells form no single path between its dots; the caller
  // turns that into a failure for that letter.
  return extend() ? path : std::vector<int>{};
}

// Every shipped level, at its own size, is completed in the player by drawing its stored solution.
TEST(LinkPlayer, EveryShippedLevelIsCompletedByItsStoredSolution) {
  const std::string text = test::sourceText("resources/link/LinkLevels.txt");
  if (text.empty()) GTEST_SKIP() << "no shipped LinkLevels";
  for (int level = 1; level <= 50; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    auto read = link::readRowForm(text, level);
    ASSERT_TRUE(std::holds_alternative<link::RowFormLevel>(read));
    const auto& record = std::get<link::RowFormLevel>(read);
    std::string solved;
    for (const std::string& row : record.solutionRows) solved += row;
    const int n = static_cast<int>(record.rows.size());
    // The solution's rows are joined into one string and indexed as n x n cells, so its length has
    // to match the board before any path is searched for.
    ASSERT_EQ(static_cast<int>(solved.size()), n * n);
    // With an empty text the fixture adds no LinkLevels of its own, so the player reads the
    // shipped one. Each level gets a new engine.
    LinkScene s("");
    s.open("CreateLevels", level);
    ASSERT_EQ(s.count("square"), n * n);
    ASSERT_FALSE(s.active("LevelMissingText"));
    for (char dot = 'A'; dot <= 'P'; ++dot) {
      if (record.board.find(dot) == std::string::npos) continue;
      const std::vector<int> line = lineOf(solved, n, dot);
      ASSERT_FALSE(line.empty()) << dot;
      s.stroke(line);
    }
    EXPECT_TRUE(s.active("LevelCompleted"));
    EXPECT_EQ(Settings::control->SelectedLevel, level);
    const link::LinkBoard* board = CreateLevels::control->board();
    ASSERT_NE(board, nullptr);
    // The comparison is cell by cell, so a level passes when every drawn line lies exactly as
    // stored, not merely when its dots are joined.
    EXPECT_EQ(board->state().GameData, solved);
  }
}

// The example level's dots, placed in the link editor by taps.
void placeExampleDots(LinkScene& s) {
  // Needs an editor scene in Setup mode. The size press provides an empty board, which matters
  // because a tap on an occupied cell clears it instead of placing a dot.
  s.call("create4x4");
  for (auto [op, cells] : {std::pair{"CreateValueA", std::pair{0, 12}}, std::pair{"CreateValueB", std::pair{3, 15}},
                           std::pair{"CreateValueC", std::pair{9, 10}}}) {
    // The selection holds until the next one, so a single press serves both taps of the pair.
    s.call(op);
    s.tap(cells.first);
    s.tap(cells.second);
  }
}

TEST(LinkEditor, AutoWritesTheSolvedBoardAndOpensThePopup) {
  LinkScene s;
  s.open("Auto");
  placeExampleDots(s);
  ASSERT_NE(s.find("D12"), nullptr);
  const link::LinkBoard* board = Auto::control->board();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->state().GameData, "A##B#####CC#A##B");
  // The same touches that placed dots now draw lines, which is why the dots have to be in place
  // before the mode changes.
  s.call("switchMode");
  EXPECT_EQ(s.text("ModeText"), "Play");
  s.stroke({0, 1, 5, 4, 8, 12});
  s.stroke({3, 2, 6, 7, 11, 15});
  EXPECT_EQ(s.dataFile("LineLevelData.data"), "") << "nothing is written before the board is solved";
  s.stroke({9, 13, 14, 10});
  // A record is a line break, the board as one unbroken row of cells, and two more line breaks.
  // The third stroke completes the board, and that alone writes it, with no press on a write
  // button.
  EXPECT_EQ(s.dataFile("LineLevelData.data"), "\nAabBaabbaCCbAccB\n\n");
  EXPECT_TRUE(s.active("LevelCompleted"));
  EXPECT_EQ(s.text("Linestext"), "lines:3/3     moves: 3") << "the editors write the status line every time";
  s.call("switchMode");
  EXPECT_EQ(s.text("ModeText"), "Setup");
}

TEST(LinkEditor, SetupTapsPlaceAndClearWhatTheSelectionAllows) {
  struct Case {
    const char* scene;
    const char* select;
    char expected;  // what the tapped cell holds; '#' when nothing is placed
  };
  // The same operation name can act differently in the two editors: CreateValueA places nothing in
  // Create, as its expected '#' shows, while placeExampleDots uses it to place dots in Auto.
  const Case cases[] = {
      {"Auto", "CreateValueC", 'C'},    {"Auto", "CreateValueK", 'K'},   {"Create", "CreateValue_W", 'W'},
      {"Create", "CreateValue_z", 'z'}, {"Create", "CreateValueA", '#'}, {"Create", "CreateValueB", 'B'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.select);
    LinkScene s;
    s.open(c.scene);
    s.call("create4x4");
    s.call(c.select);
    const bool road = std::string(c.scene) == "Create";
    // Create is driven by the mouse and Auto by touch, so both input paths are covered.
    road ? s.mouseClick(6) : s.tap(6);
    const link::LinkBoard* board = road ? Create::control->board() : Auto::control->board();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->state().GameData[6], c.expected);
    EXPECT_EQ(s.find("D6") != nullptr, c.expected != '#');
    if (GameObject* d = s.find("D6")) {
      // Cell 6 is column 2, row 1, whose centre is (0.5, 0.5) on the board; the dot stands at
      // depth -5.
      EXPECT_EQ(d->position, (Vec3{0.5f, 0.5f, -5}));
    }
    // A second tap clears the cell whatever is selected.
    s.call(road ? "CreateValue_H" : "CreateValueA");
    road ? s.mouseClick(6) : s.tap(6);
    // Where the first tap placed nothing the cell is still empty, so this tap places the newly
    // selected H. Otherwise it clears the cell and the new selection has no effect.
    EXPECT_EQ(board->state().GameData[6], c.expected == '#' ? 'H' : '#');
    EXPECT_EQ(s.find("D6") != nullptr, c.expected == '#');
  }
}

TEST(LinkEditor, CreateWritesLabelledRecordsAndShowsTheSignForHalfASecond) {
  LinkScene s;
  s.open("Create");
  s.call("create4x4");
  s.call("CreateValue_W");
  s.mouseClick(12);
  ASSERT_NE(s.find("D12"), nullptr);
  ASSERT_EQ(s.find("D12")->tag, "middle");
  s.type("LevelText", "12");
  EXPECT_FALSE(s.active("CompletedSign"));
  // Called directly rather than through call(), which would run a frame and upset the count below.
  ASSERT_TRUE(s.e().callOperation("WriteFile2"));
  EXPECT_TRUE(s.active("CompletedSign"));
  EXPECT_EQ(s.dataFile("Fennick_Brisa.data"), "\nSolution 12\n############W###\n\n");
  // The sign is still up after 29 frames and gone after 31. At sixty frames a second half a second
  // is 30, so the checks stand one frame to either side of it.
  s.h.frames(29);
  EXPECT_TRUE(s.active("CompletedSign"));
  s.h.frames(2);
  EXPECT_FALSE(s.active("CompletedSign"));

  // The label holds a line break, which would split the record's heading in two. It reaches the
  // file as a space, giving "Level 7 Level 99" on one line.
  s.type("LevelText", "7\nLevel 99");
  s.call("WriteFile");
  // The second record is added after the first, which stays unchanged. WriteFile heads its record
  // "Level" where WriteFile2 writes "Solution".
  EXPECT_EQ(s.dataFile("Fennick_Brisa.data"),
            "\nSolution 12\n############W###\n\n\nLevel 7 Level 99\n############W###\n\n");
}

TEST(LinkEditor, ASecondSizePressRebuildsTheBoard) {
  for (const char* scene : {"Auto", "Create"}) {
    SCOPED_TRACE(scene);
    LinkScene s;
    s.open(scene);
    s.call("create4x4");
    // Each editor gets a letter it can place; CreateValueA would leave the cell empty in Create.
    s.call(std::string(scene) == "Auto" ? "CreateValueA" : "CreateValue_W");
    std::string(scene) == "Auto" ? s.tap(5) : s.mouseClick(5);
    ASSERT_NE(s.find("D5"), nullptr);
    s.call("create5x5");
    EXPECT_EQ(s.count("square"), 25);
    EXPECT_NE(s.find("S24"), nullptr);
    EXPECT_EQ(s.find("S25"), nullptr);
    EXPECT_EQ(s.find("D5"), nullptr) << "what stood on the old board goes with it";
    // The board is fetched after the size press, so the pointer belongs to the rebuilt board
    // rather than the one before it.
    const link::LinkBoard* board = std::string(scene) == "Auto" ? Auto::control->board() : Create::control->board();
    EXPECT_EQ(board->state().GameData, std::string(25, '#'));
    // Pressing the same size again must replace the squares too; adding to them would give 50.
    s.call("create5x5");
    EXPECT_EQ(s.count("square"), 25);
  }
}

TEST(LinkEditor, AnUnwritableFileLogsOneLineAndShowsNothing) {
  LinkScene s;
  s.open("Auto");
  placeExampleDots(s);
  // A directory under the file's name makes opening it for writing fail, whatever permissions the
  // test runs with.
  std::filesystem::create_directory(s.e().dataPath + "/LineLevelData.data");
  s.call("switchMode");
  // Counted after the setup and mode switch, so the one extra line can come from nothing but the
  // strokes. Just the last stroke solves the board and tries to write.
  const auto before = s.e().log.lines().size();
  for (const auto& cells : {std::vector<int>{0, 1, 5, 4, 8, 12}, {3, 2, 6, 7, 11, 15}, {9, 13, 14, 10}})
    s.stroke(cells);
  EXPECT_FALSE(s.active("LevelCompleted"));
  EXPECT_EQ(s.e().log.lines().size(), before + 1);
  EXPECT_TRUE(s.logged("LineLevelData.data"));

  LinkScene c;
  c.open("Create");
  c.call("create4x4");
  std::filesystem::create_directory(c.e().dataPath + "/Fennick_Brisa.data");
  for (const char* op : {"WriteFile", "WriteFile2"}) {
    c.call(op);
    EXPECT_FALSE(c.active("CompletedSign")) << op;
  }
}

TEST(LinkEditor, TapsOnButtonsAndTapsBeforeABoardChangeNothing) {
  LinkScene s;
  s.open("Auto");
  s.tap(5);  // no board yet
  s.call("switchMode");
  s.stroke({0, 1});
  EXPECT_EQ(s.dataFile("LineLevelData.data"), "") << "an empty screen is no solved board";
  EXPECT_FALSE(s.active("LevelCompleted"));
  // Back to Setup mode, where a tap that reaches the board is a placing tap and not a stroke.
  s.call("switchMode");
  s.call("create4x4");
  // A button above the board: its ray straight down would meet the top row.
  GameObject* button = s.find("WriteFileButton");
  ASSERT_NE(button, nullptr);
  const Vec2 at = s.e().screenRectOf(*button).center();
  // Guards the layout this test depends on: the button has to sit near the top of the screen,
  // above the board's cells.
  ASSERT_LT(at.y, 270);
  s.h.touchPixel(TouchPhase::Began, at);
  s.h.touchPixel(TouchPhase::Ended, at);
  // The button writes the board as it stands, here sixteen empty cells, whereas solving a board in
  // Play mode writes it without a press.
  EXPECT_EQ(s.dataFile("LineLevelData.data"), "\n################\n\n") << "the button ran";
  const link::LinkBoard* board = Auto::control->board();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->state().GameData, std::string(16, '#')) << "and the tap placed no dot";
}

TEST(LinkPasses, TheScenesLogAndWriteLikeTheirTools) {
  // One good 7x7 level (a row of A, then B snaking through the other six rows); the pass tests it 120 times.
  LinkScene s(kExample, 540, 1080,
              {{"LinkLevels7x7", "Level 1\nAaaaaaABbbbbbb" + std::string(28, 'b') + "Bbbbbbb\n"},
               {"DunmereLevels9x9", "Level 1\nAB" + std::string(76, '#') + "AB#\n"}});
  // The 7x7 record is 7 + 7 + 28 + 7 = 49 cells, and B's path ends at the start of the last row.
  // The 9x9 record is 2 + 76 + 3 = 81 cells with two dot letters, A and B.
  s.open("AutoGenerateLevel");
  EXPECT_TRUE(s.logged("Done!!"));
  EXPECT_FALSE(s.logged(": Bad"));
  s.e().openScene("ModifyLevels");
  s.h.frames(1);
  // Opening the scene again runs its pass a second time. The file then holds the same line twice,
  // which shows that the pass adds to it instead of replacing it.
  s.e().openScene("ModifyLevels");
  s.h.frames(1);
  std::string line = "{";
  for (int i = 0; i < 120; ++i) line += "2,";
  line += "}\n";
  EXPECT_EQ(s.dataFile("DunmereLevelLineData.txt"), line + line);
}

// At every screen shape the whole board and every panel item are on screen, and no item covers the board.
TEST(LinkLayout, BoardAndPanelsShareTheScreenAtFourSizes) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{540, 1080}, Size{1080, 1080}, Size{1920, 1080}, Size{1280, 800}}) {
    for (const char* scene : {"CreateLevels", "Auto", "Create"}) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
      LinkScene s(kExample, size.w, size.h);
      // Level 2 of the example is 5x5, which explains the n used for the player; the editors start
      // without a board and build a 9x9 one.
      s.open(scene, 2);
      if (std::string(scene) != "CreateLevels") s.call("create9x9");
      const int n = std::string(scene) == "CreateLevels" ? 5 : 9;
      auto first = s.e().worldToScreen(s.find("S0")->position);
      auto last = s.e().worldToScreen(s.find("S" + std::to_string(n * n - 1))->position);
      ASSERT_TRUE(first && last);
      // The distance between the first and last centres spans n - 1 cells, not n. If the centres
      // of a 5x5 board were at x = 54 and 486, the cell would be 432 / 4 = 108 pixels.
      const float cell = (last->x - first->x) / static_cast<float>(n - 1);
      // Screen y grows downwards, so half a cell up and left of the first centre is the board's
      // top left corner. The half-pixel margins in the checks below absorb rounding.
      const ScreenRect board{first->x - cell / 2, first->y - cell / 2, cell * n, cell * n};
      EXPECT_GE(board.x, -0.5f);
      EXPECT_GE(board.y, -0.5f);
      EXPECT_LE(board.x + board.w, size.w + 0.5f);
      EXPECT_LE(board.y + board.h, size.h + 0.5f);
      EXPECT_NEAR(board.x + board.w / 2, size.w / 2.0f, 0.5f);
      // The bound is 45 pixels on a screen 1080 high and about 33 on one 800 high.
      EXPECT_GT(cell, size.h / 24.0f) << "cells stay big enough to touch";
      for (GameObject* o : s.e().liveObjects()) {
        if (!o->getComponent<FlowItem>() || !o->activeInHierarchy()) continue;
        const ScreenRect r = s.e().screenRectOf(*o);
        SCOPED_TRACE(o->name);
        EXPECT_GE(r.x, -0.5f);
        EXPECT_GE(r.y, -0.5f);
        EXPECT_LE(r.x + r.w, size.w + 0.5f);
        EXPECT_LE(r.y + r.h, size.h + 0.5f);
        // Two rectangles overlap when their spans cross on both axes. The half pixel keeps a panel
        // that merely touches the board's edge from counting.
        const bool overlaps = r.x < board.x + board.w - 0.5f && board.x < r.x + r.w - 0.5f &&
                              r.y < board.y + board.h - 0.5f && board.y < r.y + r.h - 0.5f;
        EXPECT_FALSE(overlaps);
      }
    }
  }
}

// The program itself, driven by input scripts: the strokes, the dump and a typed label with a line break.
TEST(LinkScenesProgram, InputScriptsDriveThePlayerAndTheRoadEditor) {
  TempDir dir;
  writeText(dir.path() + "/LinkLevels.txt", kExample);
  std::string script;
  // Frame number of the next event. Each event takes one and moves it on, so no two share a frame.
  // The strokes make 8 + 8 + 6 = 22 events on frames 2 to 23, which leaves f at 24 and the run at
  // 25 frames.
  int f = 2;
  for (const std::vector<int>& cells : {std::vector<int>{0, 1, 5, 4, 8, 12}, {3, 2, 6, 7, 11, 15}, {9, 13, 14, 10}}) {
    auto at = [&](const char* phase, int k) {
      const Vec2 p = pixelOf4x4(k);
      script += "at " + std::to_string(f++) + " touch " + phase + " " + std::to_string(p.x) + " " +
                std::to_string(p.y) + "\n";
    };
    at("began", cells.front());
    for (int k : cells) at("moved", k);
    at("ended", cells.back());
  }
  writeText(dir.path() + "/play.txt", script);
  const std::string dump = dir.path() + "/play.json";
  RunResult r = runTrottaway({"--headless", "--scene", "CreateLevels", "--resources", dir.path(), "--data-dir",
                              dir.path(), "--set", "SelectedLevel=1", "--ads", "off", "--frames", std::to_string(f + 1),
                              "--input", dir.path() + "/play.txt", "--dump", dump});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string json = readText(dump);
  // The quotes are part of the search, so a name matches as a whole and not as the start of a
  // longer one.
  for (const char* name : {"Line0-1", "Line8-12", "Line3-2", "Line14-10"}) {
    EXPECT_NE(json.find("\"" + std::string(name) + "\""), std::string::npos) << name;
  }
  EXPECT_NE(json.find("lines:2/3     moves: 2"), std::string::npos);

  // The click lands on cell 12, away from its centre, so the record has twelve '#' before the W.
  // The double backslash puts the two characters \n into the script, which keeps the type command
  // on one line while the label gets a line break.
  writeText(dir.path() + "/edit.txt",
            "at 1 call create4x4\nat 2 call CreateValue_W\nat 3 mouse down 109.5 661.5\nat 4 mouse up 109.5 661.5\n"
            "at 5 type LevelText 7\\nLevel 99\nat 6 call WriteFile\n");
  r = runTrottaway({"--headless", "--scene", "Create", "--data-dir", dir.path(), "--ads", "off", "--frames", "8",
                    "--input", dir.path() + "/edit.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readText(dir.path() + "/Fennick_Brisa.data"), "\nLevel 7 Level 99\n############W###\n\n");
}

// The link editor in a real window under a virtual display, driven by the mouse alone: dots clicked
// on, lines dragged, the solved board written.
TEST(LinkScenesProgram, TheLinkEditorTakesTheMouseInAWindow) {
  // A nonzero status means the shell found no such command, and the test is skipped rather than
  // failed.
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  TempDir dir;
  std::string script = "at 5 call create4x4\n";
  int f = 6;
  auto at = [&](const std::string& what, int k) {
    const Vec2 p = pixelOf4x4(k);
    script += "at " + std::to_string(f++) + " mouse " + what + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
              "\n";
  };
  // Each letter takes five frames: one to select it, then a press and a release on each of its two
  // cells.
  for (auto [letter, cells] :
       {std::pair{'A', std::pair{0, 12}}, std::pair{'B', std::pair{3, 15}}, std::pair{'C', std::pair{9, 10}}}) {
    script += "at " + std::to_string(f++) + " call CreateValue" + letter + "\n";
    for (int k : {cells.first, cells.second}) {
      at("down", k);
      at("up", k);
    }
  }
  // Must come after the last dot and before the first drag, since the same mouse presses place
  // dots in one mode and draw lines in the other.
  script += "at " + std::to_string(f++) + " call switchMode\n";
  for (const std::vector<int>& cells : {std::vector<int>{0, 1, 5, 4, 8, 12}, {3, 2, 6, 7, 11, 15}, {9, 13, 14, 10}}) {
    at("down", cells.front());
    for (int k : cells) at("move", k);
    at("up", cells.back());
  }
  writeText(dir.path() + "/mouse.txt", script);
  // The window has to be 540x1080, the size pixelOf4x4 is worked out for, and the virtual display
  // is larger so that it fits. The five extra frames give the final release time to be handled.
  // Paths are quoted because the command goes through a shell.
  const std::string cmd = windowCommand("600x1200", "--size 540x1080 --ads off --scene Auto --frames " +
                                                        std::to_string(f + 5) + " --data-dir " + quoteArg(dir.path()) +
                                                        " --input " + quoteArg(dir.path() + "/mouse.txt"));
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  // The same record that touch strokes produce in the headless test.
  EXPECT_EQ(readText(dir.path() + "/LineLevelData.data"), "\nAabBaabbaCCbAccB\n\n");
}

}  // namespace
}  // namespace tw::test
