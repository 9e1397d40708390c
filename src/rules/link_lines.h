// The live link board and its line drawing: the stroke state machine fed with cell indices, the line
// segments it creates and removes, the line walks, and the joined-pair and completion tests.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// What one step did to the scene: segments to create (in order) and to destroy at the end of the step.
struct StepResult {
  std::vector<Segment> created;
  std::vector<Segment> removed;
  // The step needed the colour of a character outside the letter table and ended there; what it had
  // changed before stays.
  bool endedEarly = false;
  // release() only: checkLevelCompleted found every cell covered and every pair joined.
  bool completed = false;
};

// The player writes the status line only while the board is not complete; the editors every time.
enum class StatusRule { WhileIncomplete, Always };

// The screen fields of the line drawing, under the names the screens use. startObject and endObject
// hold the cell of the object they refer to.
struct LinkState {
  std::string GameData;
  int Dimension = 0;
  int OriginalNumber = 0;
  std::optional<int> startObject;
  char startValue = 0;
  int startNumber = 0;
  std::optional<int> endObject;
  int endNumber = 0;
  bool isLoop = false;
  bool isEnd = false;
  int Moves = 0;
  // Nothing until the rules first write them; the screen shows its initial text until then.
  std::optional<std::string> Linestext;
  std::optional<std::string> checkCompltetdtext;
};

// The counts of checkLevelCompleted.
struct LevelCheck {
  int empties = 0;
  int dots = 0;
  int joined = 0;
  bool complete = false;
};

// Which editor a setup tap is for: the link editor places dots "A" to "K", the road editor road tiles.
enum class Editor { Link, Road };
// What a setup tap did to cell k: nothing, put object "D" + k there, or took it away.
enum class SetupTap { Nothing, Placed, Cleared };

// The road codes the road editor places: "B", "D", "H", "L", "R", "U" to "Z" and their lower-case forms.
bool isRoadCode(char c);

// "lines:" + joined + "/" + pairs + "     moves: " + moves.
std::string statusText(int joined, int pairs, int moves);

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
  // Counts and, by the status rule, writes Linestext. Nothing when a dot is outside the letter table.
  std::optional<LevelCheck> checkLevelCompleted();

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

}  // namespace tw::link
