// The live link board and its line drawing: the stroke state machine fed with cell indices, the line
// segments it creates and removes, the line walks, the joined-pair and completion tests, and the input step
// that turns a pointer on the board into a move.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/grid.h"

namespace tw::link {

// One step of a line between two neighbouring cells. Its scene object is named "Line" + from + "-" + to
// and carries the colour tag of `letter`; from is the cell the line came from.
struct Segment {
  int from = 0;
  int to = 0;
  char letter = 'A';  // upper-case colour letter of its template
  std::string name() const;
  bool operator==(const Segment&) const = default;
};

// The counts of checkLevelCompleted.
struct LevelCheck {
  int empties = 0;
  int dots = 0;
  int joined = 0;
  bool complete = false;
};

// What one step did to the scene: segments to create (in order) and to destroy at the end of the step.
struct StepResult {
  std::vector<Segment> created;
  std::vector<Segment> removed;
  // The step needed the colour of a character outside the letter table and ended there; what it had
  // changed before stays.
  bool endedEarly = false;
  // release() only: checkLevelCompleted found every cell covered and every pair joined.
  bool completed = false;
  // release() only: the counts of its checkLevelCompleted, when it ran to the end.
  std::optional<LevelCheck> check;
};

// The player writes the status line only while the board is not complete; the editors every time.
enum class StatusRule { WhileIncomplete, Always };

// The board's state under the names the screens use: the cells (dots, line cells, "#") and the pairs
// joined by the player's strokes so far.
struct LinkState {
  std::string GameData;
  int Dimension = 0;
  int Moves = 0;
};

// The stroke under way, under the names the screens use: the cell the touch went down on, and the last two
// cells of the line being drawn (startObject and endObject hold the cell of the object they refer to).
struct LinkDrag {
  int OriginalNumber = 0;
  std::optional<int> startObject;
  char startValue = 0;
  int startNumber = 0;
  std::optional<int> endObject;
  int endNumber = 0;
  bool isLoop = false;
  bool isEnd = false;
};

// Which editor a setup tap is for: the link editor places dots "A" to "K", the road editor road tiles.
enum class Editor { Link, Road };
// What a setup tap did to cell k: nothing, put object "D" + k there, or took it away.
enum class SetupTap { Nothing, Placed, Cleared };

// The road codes the road editor places: "B", "D", "H", "L", "R", "U" to "Z" and their lower-case forms.
bool isRoadCode(char c);

// "lines:" + joined + "/" + pairs + "     moves: " + moves.
std::string statusText(int joined, int pairs, int moves);
// The status line a check shows after `moves` moves: nothing while the rule keeps the line as it is (the
// player's, once the board is complete).
std::optional<std::string> statusLine(const LevelCheck& check, int moves, StatusRule rule);

class LinkBoard {
 public:
  // A board from its link board string (the player), or all empty (the editors).
  LinkBoard(std::string board, StatusRule rule);
  static LinkBoard blank(int dimension, StatusRule rule);

  // The touch phases; the screen calls them with the cell its hit test found. No call when nothing is
  // hit; release needs no cell. Each call is one step: its removals take effect when it returns.
  StepResult touchDown(int cell);
  StepResult touchMoved(int cell);
  StepResult release();

  // Setup mode: a tap on cell k with `value` selected (see Editor). A taken cell is always cleared.
  SetupTap setupTap(int cell, char value, Editor editor);
  bool taken(int cell) const;
  // The cell is on the board.
  bool validCell(int cell) const;

  const LinkState& state() const { return s_; }
  const LinkDrag& drag() const { return drag_; }
  StatusRule statusRule() const { return rule_; }
  // The live segments in creation order (the order getLines lists them in).
  const std::vector<Segment>& segments() const { return segments_; }
  // What updateData shows: every character of GameData followed by ",".
  std::string gameDataText() const;

  // The line operations, usable between steps too. getLines is nothing for a cell whose character is
  // outside the letter table; the operations built on it then give nothing too.
  std::optional<std::vector<Segment>> getLines(int position) const;
  bool checkConnected(int v1, int v2) const;
  int checkConnect(int originalPosition, int currentPosition, const std::vector<Segment>& lines) const;
  int checkMove(int originalPosition, int currentPosition, const std::vector<Segment>& lines) const;
  std::optional<int> checkLineCompleted() const;
  // The counts; nothing when a dot is outside the letter table.
  std::optional<LevelCheck> checkLevelCompleted() const;

 private:
  // What the rules for entering a cell decided: go on, stop the step, or the step ended early.
  enum class Flow { Go, Stop, Ended };

  // Blocking (another colour's dot) and cutting (another colour's line) for the stroke entering k.
  Flow enterCell(int k, char ch);
  bool colourAndDraw(int k, char ch);
  bool DrawLine();
  bool CheckIfStartObjectEnds(int startNumber, bool& ends);
  void DeleteAllLine(const std::vector<Segment>& lines);
  void DeleteLine(int startPosition, const std::vector<Segment>& lines);
  bool DeletePreviousLine(int position);
  bool moved(int cell);
  bool released(StepResult& result);

  // Removal as the engine does it: the segment stays visible to every lookup until the step ends.
  void remove(const Segment& segment);
  bool exists(int from, int to) const;
  StepResult finishStep(bool endedEarly);

  LinkState s_;
  LinkDrag drag_;
  StatusRule rule_;
  std::vector<Segment> segments_;
  std::vector<bool> pending_;     // parallel to segments_: removed in this step
  std::vector<Segment> created_;  // created in this step
  std::vector<bool> taken_;       // cells holding a setup object "D" + k
};

// One input to a board, as data: a touch going down on a cell, moving onto a cell or lifting, or a setup
// tap that puts `value` on a cell for `editor`.
struct Move {
  enum class Kind { Down, Moved, Release, Setup };
  Kind kind = Kind::Down;
  int cell = -1;  // not read by Release
  char value = 0;
  Editor editor = Editor::Link;
};

// A move applied: the board after it and what the step did to the scene.
struct Applied {
  LinkBoard board;
  StepResult step;
  SetupTap setup = SetupTap::Nothing;
};

// The board after `move`. A move onto a cell off the board is refused (nothing), and so is a setup tap that
// places and clears nothing. A step that ends early (a colour outside the letter table) is the rules' own
// ending: what it changed before stays, as a touch on the screen would leave it.
std::optional<Applied> apply(const LinkBoard& board, const Move& move);

// The move a pointer event on the board makes: a press or a drag on the first cell met straight down from
// its point (a touch above the board finds its column's top cell), a lift anywhere. Nothing for a point off
// the board, and for a drag that leaves the stroke where it stands (`drag` is the stroke under way): over an
// empty cell before the stroke has a start, or over the cell the stroke ends on.
std::optional<Move> interpret(const LinkBoard& board, const LinkDrag& drag, PointerEvent event);

}  // namespace tw::link
