// The board by keyboard: arrows step the path on from its end and cut it when they step back onto it, Backspace
// takes back the last cell, R, Page Up and Page Down open a level, and a cursor shows where the keys stand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cli_helpers.h"
#include "harness.h"
#include "game/board_keys.h"
#include "game/game_control.h"
#include "platform/headless/input_script.h"
#include "rules/board.h"

namespace tw {
namespace {

using play::StrokeBoard;

// Applies the keys in turn, as the play screen does: the moves each key asks for, through the board's rules.
StrokeBoard afterKeys(StrokeBoard board, const std::vector<BoardKey>& keys) {
  for (BoardKey key : keys)
    for (const play::StrokeMove& move : keyMoves(board, key)) {
      auto next = play::apply(board, move);
      EXPECT_TRUE(next) << "a key asked for a move the board refuses";
      if (next) board = *next;
    }
  return board;
}

// A 3x3 board, the bus in the middle of the top row and a hole in the middle:
//   B A C
//   D # E
//   F G H
TEST(BoardKeys, ArrowsExtendCutAndTakeBackThroughTheBoardsRules) {
  using K = BoardKey;
  const StrokeBoard board = play::strokeBoard("BACD#EFGH");
  struct Case {
    const char* what;
    std::vector<BoardKey> keys;
    std::vector<int> path;
    bool started;
  };
  const Case cases[] = {
      {"nothing pressed", {}, {}, false},
      {"the first arrow begins at the bus", {K::Right}, {1, 2}, true},
      {"into the hole: nothing, not even the line's start", {K::Down}, {}, false},
      {"off the board: nothing", {K::Up}, {}, false},
      {"a run round the hole", {K::Right, K::Down, K::Down, K::Left}, {1, 2, 5, 8, 7}, true},
      {"an arrow back onto the path cuts it there", {K::Right, K::Down, K::Up}, {1, 2}, true},
      {"back onto the bus leaves the bus", {K::Left, K::Right}, {1}, true},
      {"Backspace takes back the last cell", {K::Left, K::Down, K::TakeBack}, {1, 0}, true},
      {"Backspace down to nothing, then the arrows begin again",
       {K::Left, K::TakeBack, K::TakeBack, K::Right},
       {1, 2},
       true},
      {"Backspace with nothing drawn", {K::TakeBack}, {}, false},
      {"a wall mid-run changes nothing", {K::Left, K::Left, K::Down}, {1, 0, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StrokeBoard after = afterKeys(board, c.keys);
    EXPECT_EQ(after.path, c.path);
    EXPECT_EQ(after.started, c.started);
  }
  EXPECT_TRUE(keyMoves(board, K::Down).empty());
  EXPECT_EQ(keyCursorCell(board), 1);
  EXPECT_EQ(keyCursorCell(afterKeys(board, {K::Left, K::Down})), 3);
}

TEST(BoardKeys, ScriptsNameTheBoardsKeys) {
  const auto parsed = parseInputScript(
      "at 1 key Right\nat 2 key Left\nat 3 key Up\nat 4 key Down\nat 5 key R\nat 6 key PageUp\nat 7 key PageDown\n");
  ASSERT_TRUE(std::holds_alternative<std::vector<ScriptCommand>>(parsed));
  std::vector<Key> keys;
  for (const ScriptCommand& c : std::get<std::vector<ScriptCommand>>(parsed)) keys.push_back(c.key);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Right, Key::Left, Key::Up, Key::Down, Key::R, Key::PageUp, Key::PageDown}));
  const auto bad = parseInputScript("at 1 key Sideways\n");
  ASSERT_TRUE(std::holds_alternative<ScriptError>(bad));
  EXPECT_NE(std::get<ScriptError>(bad).message.find("PageDown"), std::string::npos);
}

// The arrow key that steps from cell a to its neighbour b on an n x n board.
const char* arrowBetween(int a, int b, int n) {
  return b == a + 1 ? "Right" : b == a - 1 ? "Left" : b == a + n ? "Down" : "Up";
}

// Practice level 1 completed by keys alone, one arrow a frame along its solution, through the program.
TEST(BoardKeys, PracticeLevelOneIsCompletedByKeysAlone) {
  const std::string line = test::packLine(1, 1);
  const int n = boardDimension(line);
  const std::vector<int> cells = solutionCells(line.substr(0, static_cast<std::size_t>(n) * n));
  std::string script;
  int frame = 60;
  for (std::size_t i = 1; i < cells.size(); ++i)
    script += "at " + std::to_string(frame++) + " key " + arrowBetween(cells[i - 1], cells[i], n) + "\n";
  test::TempDir dir;
  std::ofstream(dir.path() + "/script.txt") << script;
  const test::RunResult run = test::runTrottaway({"--headless", "--data-dir", dir.path() + "/data", "--seed", "1",
                                                  "--frames", "200", "--scene", "Game3D", "--ads", "off", "--input",
                                                  dir.path() + "/script.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  const test::RunResult shown = test::runTrottaway({"save", "show", "--data-dir", dir.path() + "/data"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(nlohmann::json::parse(shown.out)["LevelDataPractice"][0], 1);
}

class KeysOnThePlayScreen : public ::testing::Test {
 protected:
  test::EngineHarness h;
  GameControl& gc() { return *GameControl::control; }
  void press(Key key) {
    h.frames(1, [&] { h.engine->input.keysPressed = {key}; });
    h.frames(1);
  }
  void openLevel(int level) {
    h.open("Game3D", [&](Settings& s) {
      s.SelectedPack = 1;
      s.SelectedLevel = level;
    });
    h.frames(30);
  }
};

// The cursor outline stands on the path's end while keys are used and goes at the next touch.
TEST_F(KeysOnThePlayScreen, TheCursorFollowsTheKeysAndGoesWithThePointer) {
  openLevel(1);
  EXPECT_EQ(h.engine->find("KeyCursor"), nullptr) << "no cursor before a key";
  const int start = gc().board().start;
  const Direction ways[] = {Direction::Right, Direction::Left, Direction::Down, Direction::Up};
  const Key keys[] = {Key::Right, Key::Left, Key::Down, Key::Up};
  int way = 0;
  while (way < 4 && gc().board().grid.neighbour(start, ways[way]) < 0) ++way;
  ASSERT_LT(way, 4);
  press(keys[way]);
  const int end = gc().board().path.empty() ? start : gc().board().path.back();
  GameObject* cursor = h.engine->find("KeyCursor");
  ASSERT_NE(cursor, nullptr);
  const auto& outline = cursor->component<LineRenderer>().points;
  ASSERT_EQ(outline.size(), 5u);
  const Vec3 centre = gc().board().grid.cellCenter(end);
  EXPECT_NEAR((outline[0].x + outline[2].x) / 2, centre.x, 1e-4);
  EXPECT_NEAR((outline[0].y + outline[2].y) / 2, centre.y, 1e-4);
  h.touchWorld(TouchPhase::Began, gc().board().grid.cellCenter(start));
  h.frames(1);
  EXPECT_EQ(h.engine->find("KeyCursor"), nullptr);
}

// R opens the level again with nothing drawn; Page Down and Page Up open the next and the previous level.
TEST_F(KeysOnThePlayScreen, LevelKeysOpenLevelsAsTheButtonsDo) {
  openLevel(5);
  const int start = gc().board().start;
  for (Key k : {Key::Right, Key::Left, Key::Down, Key::Up}) {
    press(k);
    if (!gc().board().path.empty()) break;
  }
  ASSERT_FALSE(gc().board().path.empty()) << "no arrow moved from the bus " << start;
  press(Key::R);
  h.frames(5);
  EXPECT_TRUE(gc().board().path.empty());
  EXPECT_EQ(Settings::control->SelectedLevel, 5);
  press(Key::PageDown);
  h.frames(5);
  EXPECT_EQ(Settings::control->SelectedLevel, 6);
  EXPECT_EQ(gc().Titletext->text, "L6");
  press(Key::PageUp);
  press(Key::PageUp);
  h.frames(5);
  EXPECT_EQ(Settings::control->SelectedLevel, 4);
}

}  // namespace
}  // namespace tw
