// The stroke state machine of the link board, driven with strokes as cell lists: drawing, blocking,
// cutting, retracting, loops, the partner dot, taps that erase or cut, and the status and completion tests.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rules/link_lines.h"

namespace tw::link {
namespace {

// Cells of a 4x4 board:
//    0  1  2  3
//    4  5  6  7
//    8  9 10 11
//   12 13 14 15
// The row-form example: A at 0 and 12, B at 3 and 15, C at 9 and 10.
constexpr const char* kExample = "A##B#####CC#A##B";

// A stroke as a touch would make it: down on the first cell, moved onto it and onto each next cell, one
// frame apart, then released. A tap goes down and up on one cell without moving.
struct Touch {
  std::vector<int> cells;
  bool tap = false;
};

Touch stroke(std::vector<int> cells) { return {std::move(cells), false}; }
Touch tap(int cell) { return {{cell}, true}; }

// What every step reported, for the checks on early endings and completion.
struct Played {
  bool endedEarly = false;
  bool completed = false;
  std::optional<LevelCheck> check;  // the release's
};

Played play(LinkBoard& board, const Touch& touch) {
  Played played;
  played.endedEarly |= board.touchDown(touch.cells.front()).endedEarly;
  if (!touch.tap) {
    for (int cell : touch.cells) played.endedEarly |= board.touchMoved(cell).endedEarly;
  }
  const StepResult released = board.release();
  played.endedEarly |= released.endedEarly;
  played.completed = released.completed;
  played.check = released.check;
  return played;
}

// The status line the screen writes after a stroke; nothing when it writes none.
std::optional<std::string> status(const LinkBoard& board, const Played& played) {
  if (!played.check) return std::nullopt;
  return statusLine(*played.check, board.state().Moves, board.statusRule());
}

// The live segments' names in creation order, separated by spaces.
std::string names(const LinkBoard& board) {
  std::string text;
  for (const Segment& segment : board.segments()) text += (text.empty() ? "" : " ") + segment.name();
  return text;
}

TEST(LinkStrokes, TableOfStrokesGivesBoardAndSegments) {
  struct Case {
    const char* what;
    std::vector<Touch> touches;
    const char* board;
    const char* segments;
  };
  const Case cases[] = {
      {"a stroke from a dot colours the cells it enters", {stroke({0, 1, 5})}, "Aa#B#a###CC#A##B", "Line0-1 Line1-5"},
      {"a stroke that starts on an empty cell draws nothing", {stroke({2, 6, 7, 11})}, kExample, ""},
      {"a finger that skips a cell makes no step until it reaches a neighbour",
       {stroke({0, 2, 1})},
       "Aa#B#####CC#A##B",
       "Line0-1"},
      {"another colour's dot stops the stroke", {stroke({0, 1, 2, 3})}, "AaaB#####CC#A##B", "Line0-1 Line1-2"},
      {"crossing another colour's line cuts it there and drops its part after the cell",
       {stroke({3, 7, 6, 5, 4}), stroke({0, 1, 5})},
       "Aa#B#abb#CC#A##B",
       "Line3-7 Line7-6 Line0-1 Line1-5"},
      {"moving back removes the last segment and empties the cell left",
       {stroke({0, 1, 5, 1})},
       "Aa#B#####CC#A##B",
       "Line0-1"},
      {"entering the own line elsewhere cuts it after that cell and draws nothing",
       {stroke({0, 1, 2, 6, 5, 1})},
       "Aa#B#####CC#A##B",
       "Line0-1"},
      {"the line grows on after such a cut", {stroke({0, 1, 2, 6, 5, 1, 2})}, "AaaB#####CC#A##B", "Line0-1 Line1-2"},
      {"entering the dot the line started from erases the whole line", {stroke({0, 1, 5, 4, 0})}, kExample, ""},
      {"past the partner dot an empty cell stays empty",
       {stroke({0, 4, 8, 12, 13})},
       "A##Ba###aCC#A##B",
       "Line0-4 Line4-8 Line8-12"},
      {"moving back from the partner dot removes the segment into it",
       {stroke({0, 4, 8, 12, 8})},
       "A##Ba###aCC#A##B",
       "Line0-4 Line4-8"},
      {"a tap on a dot erases its colour from both dots", {stroke({0, 1, 5}), stroke({12, 13}), tap(0)}, kExample, ""},
      {"a tap on a line cell keeps the line up to that cell",
       {stroke({0, 1, 5, 4, 8}), tap(5)},
       "Aa#B#a###CC#A##B",
       "Line0-1 Line1-5"},
      {"a stroke anchored on a line cell extends the line from there",
       {stroke({0, 1}), stroke({1, 2})},
       "AaaB#####CC#A##B",
       "Line0-1 Line1-2"},
  };
  for (const Case& c : cases) {
    LinkBoard board(kExample, StatusRule::WhileIncomplete);
    for (const Touch& touch : c.touches) play(board, touch);
    EXPECT_EQ(board.state().GameData, c.board) << c.what;
    EXPECT_EQ(names(board), c.segments) << c.what;
  }
}

TEST(LinkStrokes, ExampleLevelIsSolvedByItsThreeStrokes) {
  LinkBoard board(kExample, StatusRule::WhileIncomplete);
  const Played first = play(board, stroke({0, 1, 5, 4, 8, 12}));
  EXPECT_EQ(names(board), "Line0-1 Line1-5 Line5-4 Line4-8 Line8-12");
  EXPECT_EQ(board.state().GameData, "Aa#Baa##aCC#A##B");
  EXPECT_EQ(status(board, first), "lines:1/3     moves: 1");
  ASSERT_TRUE(first.check);
  EXPECT_EQ(first.check->joined, 1);

  const Played second = play(board, stroke({3, 2, 6, 7, 11, 15}));
  EXPECT_FALSE(second.completed);
  EXPECT_EQ(status(board, second), "lines:2/3     moves: 2");
  const Played last = play(board, stroke({9, 13, 14, 10}));
  EXPECT_TRUE(last.completed);
  EXPECT_EQ(board.state().GameData, "AabBaabbaCCbAccB");
  EXPECT_EQ(board.checkLineCompleted(), 3);
  EXPECT_EQ(board.state().Moves, 3);
  ASSERT_TRUE(last.check);
  EXPECT_EQ(last.check->joined, 3);
  // The player writes no status line for the release that completed the board: the one before stays.
  EXPECT_EQ(status(board, last), std::nullopt);

  LinkBoard editor(kExample, StatusRule::Always);
  Played played;
  for (const auto& cells : {std::vector<int>{0, 1, 5, 4, 8, 12}, {3, 2, 6, 7, 11, 15}, {9, 13, 14, 10}}) {
    played = play(editor, stroke(cells));
  }
  EXPECT_EQ(status(editor, played), "lines:3/3     moves: 3");
}

TEST(LinkStrokes, CompletionNeedsEveryCellAndEveryPair) {
  // All three pairs joined along the shortest ways leaves cells empty: not complete.
  LinkBoard board(kExample, StatusRule::WhileIncomplete);
  Played played;
  for (const auto& cells : {std::vector<int>{0, 4, 8, 12}, {3, 7, 11, 15}, {9, 10}}) {
    played = play(board, stroke(cells));
    EXPECT_FALSE(played.completed);
  }
  EXPECT_EQ(status(board, played), "lines:3/3     moves: 3");
  const auto check = board.checkLevelCompleted();
  ASSERT_TRUE(check);
  EXPECT_EQ(check->empties, 6);
  EXPECT_FALSE(check->complete);

  // A stroke that ends off a dot counts no move, and one that returns to its own dot erases its line.
  LinkBoard moves(kExample, StatusRule::WhileIncomplete);
  play(moves, stroke({0, 1, 5}));
  const Played back = play(moves, stroke({3, 7, 3}));
  EXPECT_EQ(moves.state().Moves, 0);
  EXPECT_EQ(status(moves, back), "lines:0/3     moves: 0");
}

TEST(LinkStrokes, StepsNeedingAColourOutsideTheTableEndThere) {
  // A road code "R" has no colour: the stroke colours the cell it enters, then cannot draw.
  LinkBoard board("R##R############", StatusRule::Always);
  const Played played = play(board, stroke({0, 1}));
  EXPECT_TRUE(played.endedEarly);
  EXPECT_EQ(board.state().GameData, "Rr#R############");
  EXPECT_EQ(names(board), "");
  // Its dots are never joined, so the completion test cannot count them and the status is not written.
  EXPECT_FALSE(board.checkLevelCompleted());
  EXPECT_FALSE(played.check);
}

TEST(LinkStrokes, CellsOutsideTheBoardChangeNothing) {
  LinkBoard board(kExample, StatusRule::WhileIncomplete);
  play(board, stroke({0, 1}));
  board.touchDown(16);
  board.touchMoved(-1);
  board.touchMoved(16);
  EXPECT_EQ(board.state().GameData, "Aa#B#####CC#A##B");
  EXPECT_EQ(names(board), "Line0-1");
}

TEST(LinkSetup, TapsPlaceAndClearByEditor) {
  LinkBoard link = LinkBoard::blank(4, StatusRule::Always);
  EXPECT_EQ(link.setupTap(5, 'C', Editor::Link), SetupTap::Placed);
  EXPECT_EQ(link.state().GameData[5], 'C');
  EXPECT_TRUE(link.taken(5));
  // A taken cell is cleared whatever is selected.
  EXPECT_EQ(link.setupTap(5, 'W', Editor::Link), SetupTap::Cleared);
  EXPECT_EQ(link.state().GameData[5], '#');
  EXPECT_EQ(link.setupTap(6, 'K', Editor::Link), SetupTap::Placed);
  EXPECT_EQ(link.setupTap(7, 'L', Editor::Link), SetupTap::Nothing);
  EXPECT_EQ(link.setupTap(16, 'A', Editor::Link), SetupTap::Nothing);

  LinkBoard road = LinkBoard::blank(4, StatusRule::Always);
  EXPECT_EQ(road.setupTap(12, 'W', Editor::Road), SetupTap::Placed);
  EXPECT_EQ(road.setupTap(13, 'A', Editor::Road), SetupTap::Nothing);
  EXPECT_EQ(road.setupTap(14, 'B', Editor::Road), SetupTap::Placed);
  EXPECT_EQ(road.state().GameData, "############W#B#");
}

// Moves as data: apply gives a new board and leaves the one it was given alone; what it refuses changes nothing.
TEST(LinkMoves, ApplyGivesANewBoardAndRefusesMovesOffTheBoard) {
  using Kind = Move::Kind;
  const LinkBoard start(kExample, StatusRule::WhileIncomplete);
  LinkBoard board = start;
  for (const Move& m : {Move{Kind::Down, 0}, Move{Kind::Moved, 0}, Move{Kind::Moved, 1}, Move{Kind::Moved, 5}}) {
    auto applied = apply(board, m);
    ASSERT_TRUE(applied);
    board = applied->board;
  }
  EXPECT_EQ(start.state().GameData, kExample);
  EXPECT_EQ(board.state().GameData, "Aa#B#a###CC#A##B");
  EXPECT_EQ(names(board), "Line0-1 Line1-5");

  // The release reports what the step did; the stroke fields go back to idle.
  auto released = apply(board, {Kind::Release});
  ASSERT_TRUE(released);
  EXPECT_FALSE(released->board.drag().startObject);
  ASSERT_TRUE(released->step.check);
  EXPECT_EQ(released->step.check->joined, 0);

  // A move back along the line reports the segment it removed.
  auto back = apply(board, {Kind::Moved, 1});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->step.removed, (std::vector<Segment>{{1, 5, 'A'}}));
  EXPECT_EQ(back->board.state().GameData, "Aa#B#####CC#A##B");

  for (const Move& m : {Move{Kind::Down, 16}, Move{Kind::Moved, -1}, Move{Kind::Setup, 99, 'A'},
                        Move{Kind::Setup, 2, 'Z', Editor::Link}}) {
    EXPECT_FALSE(apply(board, m)) << static_cast<int>(m.kind) << " " << m.cell;
  }
  auto placed = apply(LinkBoard::blank(4, StatusRule::Always), {Kind::Setup, 2, 'C', Editor::Link});
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->setup, SetupTap::Placed);
  EXPECT_EQ(placed->board.state().GameData, "##C#############");
}

// A pointer on the board as moves: the point in board units (cell k of this 4x4 board has its centre at
// (-1.5 + k % 4, 1.5 - k / 4)), the stroke under way from the board itself.
TEST(LinkMoves, InterpretTurnsPointersIntoMoves) {
  using Kind = Move::Kind;
  const auto centre = [](int k) {
    return Vec3{-1.5f + static_cast<float>(k % 4), 1.5f - static_cast<float>(k / 4), 0};
  };
  const LinkBoard fresh(kExample, StatusRule::WhileIncomplete);
  struct Case {
    const char* what;
    Vec3 point;
    PointerPhase phase;
    std::optional<int> cell;  // the move's cell; nothing for no move
    Kind kind = Kind::Down;
  } cases[] = {
      {"a press on a cell", centre(5), PointerPhase::Down, 5, Kind::Down},
      {"a press near a cell's corner", centre(5) + Vec3{0.45f, -0.45f, 0}, PointerPhase::Down, 5, Kind::Down},
      {"a press above the board finds its column's top cell", {0.5f, 3.2f, 0}, PointerPhase::Down, 2, Kind::Down},
      {"a press below the board is none", {0.5f, -2.2f, 0}, PointerPhase::Down, std::nullopt},
      {"a press beside the board is none", {2.2f, 0.5f, 0}, PointerPhase::Down, std::nullopt},
      {"a drag over a dot anchors the stroke", centre(0), PointerPhase::Moved, 0, Kind::Moved},
      {"a drag over an empty cell with no stroke is none", centre(1), PointerPhase::Moved, std::nullopt},
      {"a lift anywhere is the release", {9, 9, 0}, PointerPhase::Up, -1, Kind::Release},
  };
  for (const Case& c : cases) {
    const auto move = interpret(fresh, fresh.drag(), {c.point, c.phase});
    ASSERT_EQ(move.has_value(), c.cell.has_value()) << c.what;
    if (!move) continue;
    EXPECT_EQ(move->kind, c.kind) << c.what;
    if (c.kind != Kind::Release) {
      EXPECT_EQ(move->cell, *c.cell) << c.what;
    }
  }

  // Once the stroke stands on a cell, a drag that stays there is none and the next cell is a move.
  LinkBoard board = fresh;
  board.touchDown(0);
  board.touchMoved(0);
  board.touchMoved(1);
  EXPECT_FALSE(interpret(board, board.drag(), {centre(1), PointerPhase::Moved}));
  const auto next = interpret(board, board.drag(), {centre(5), PointerPhase::Moved});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->cell, 5);
}

}  // namespace
}  // namespace tw::link
