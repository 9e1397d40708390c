// The stroke state machine and the line operations of the link screens, on a board that needs no engine.
#include "rules/link_lines.h"

#include <algorithm>

#include "rules/grid.h"
#include "rules/link_board.h"

namespace tw::link {

// Keeps a link board as a string of cells plus a list of directed segments, and turns touches into
// changes of both. touchDown trims what was drawn before, the first touchMoved on a filled cell
// anchors the stroke, later ones colour cells and add segments through moved and DrawLine, and
// release checks the board. Cells change at once, but removed segments are only marked in pending_
// until finishStep takes them out, so lookups within a step still see them. A helper that needs
// the colour of a character without one gives up, and the step is reported as ended early.
std::string Segment::name() const { return "Line" + std::to_string(from) + "-" + std::to_string(to); }

bool isRoadCode(char c) {
  static constexpr std::string_view kCodes = "BDHLRUVWXYZbdhlruvwxyz";
  return c != 0 && kCodes.find(c) != std::string_view::npos;
}

std::string statusText(int joined, int pairs, int moves) {
  return "lines:" + std::to_string(joined) + "/" + std::to_string(pairs) + "     moves: " + std::to_string(moves);
}

std::optional<std::string> statusLine(const LevelCheck& check, int moves, StatusRule rule) {
  if (rule == StatusRule::WhileIncomplete && check.complete) return std::nullopt;
  return statusText(check.joined, check.dots / 2, moves);
}

LinkBoard::LinkBoard(std::string board, StatusRule rule) : rule_(rule) {
  s_.Dimension = boardSide(board.size());
  taken_.resize(board.size());
  for (std::size_t k = 0; k < board.size(); ++k) taken_[k] = isUpper(board[k]) && colourIndex(board[k]) >= 0;
  // Moved last, because the loop above still reads board.
  s_.GameData = std::move(board);
}

LinkBoard LinkBoard::blank(int dimension, StatusRule rule) {
  const int n = std::max(dimension, 0);
  return LinkBoard(std::string(static_cast<std::size_t>(n) * n, kEmpty), rule);
}

bool LinkBoard::validCell(int cell) const { return cell >= 0 && cell < static_cast<int>(s_.GameData.size()); }

bool LinkBoard::taken(int cell) const { return validCell(cell) && taken_[cell]; }

std::string LinkBoard::gameDataText() const {
  std::string text;
  for (char c : s_.GameData) (text += c) += ',';
  return text;
}

// Returns a copy, so callers can mark removals while they walk it. Colour index 2 selects the
// segments with letter 'C', including those already marked in this step.
std::optional<std::vector<Segment>> LinkBoard::getLines(int position) const {
  if (!validCell(position)) return std::nullopt;
  const int colour = colourIndex(s_.GameData[position]);
  if (colour < 0) return std::nullopt;
  std::vector<Segment> lines;
  for (const Segment& segment : segments_) {
    if (segment.letter == 'A' + colour) lines.push_back(segment);
  }
  return lines;
}

bool LinkBoard::checkConnected(int v1, int v2) const { return Grid::square(s_.Dimension).areNeighbours(v1, v2); }

// Follows the segments from currentPosition until one arrives at a cell with the same character as
// originalPosition. Line cells are lower case, so from a dot only its partner matches: with dots
// at 0 and 2 and segments 0-1 and 1-2, the second step returns 1. A line that stops short or comes
// back to its start gives 0, and the step limit ends a walk caught in a circle.
int LinkBoard::checkConnect(int originalPosition, int currentPosition, const std::vector<Segment>& lines) const {
  if (!validCell(originalPosition)) return 0;
  const int longest = s_.Dimension * s_.Dimension;
  for (int step = 0; step < longest; ++step) {
    const auto next = std::find_if(lines.begin(), lines.end(),
                                   [&](const Segment& segment) { return segment.from == currentPosition; });
    if (next == lines.end() || next->to == originalPosition) return 0;
    if (s_.GameData[next->to] == s_.GameData[originalPosition]) return 1;
    currentPosition = next->to;
  }
  return 0;
}

int LinkBoard::checkMove(int originalPosition, int currentPosition, const std::vector<Segment>& lines) const {
  return checkConnect(originalPosition, currentPosition, lines);
}

std::optional<int> LinkBoard::checkLineCompleted() const {
  int joined = 0;
  for (int cell = 0; cell < static_cast<int>(s_.GameData.size()); ++cell) {
    if (!isUpper(s_.GameData[cell])) continue;
    const auto lines = getLines(cell);
    if (!lines) return std::nullopt;
    // Segments have a direction, so a joined pair counts once: with 0-1 and 1-2 the dot at 0 adds
    // 1, while the dot at 2 has no segment leaving it and adds 0.
    joined += checkConnect(cell, cell, *lines);
  }
  return joined;
}

std::optional<LevelCheck> LinkBoard::checkLevelCompleted() const {
  LevelCheck check;
  check.empties = static_cast<int>(std::count(s_.GameData.begin(), s_.GameData.end(), kEmpty));
  check.dots = static_cast<int>(std::count_if(s_.GameData.begin(), s_.GameData.end(), isUpper));
  const auto joined = checkLineCompleted();
  if (!joined) return std::nullopt;
  check.joined = *joined;
  // Both tests are needed: joined pairs may leave cells uncovered, and a full board may hold a
  // broken line. Six dots need joined to be 3.
  check.complete = check.empties == 0 && check.dots == 2 * check.joined;
  return check;
}

void LinkBoard::remove(const Segment& segment) {
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    if (segments_[i].from == segment.from && segments_[i].to == segment.to) {
      pending_[i] = true;
      return;
    }
  }
}

bool LinkBoard::exists(int from, int to) const {
  return std::any_of(segments_.begin(), segments_.end(),
                     [&](const Segment& segment) { return segment.from == from && segment.to == to; });
}

void LinkBoard::DeleteAllLine(const std::vector<Segment>& lines) {
  for (const Segment& segment : lines) {
    for (int cell : {segment.from, segment.to}) {
      if (isLower(s_.GameData[cell])) s_.GameData[cell] = kEmpty;
    }
    remove(segment);
  }
}

// Cuts the line after startPosition, which keeps its character and the segment leading into it. On
// 0-1-2-3 a cut at 1 marks 1-2 and 2-3 and empties 2 and 3, except where one is a dot.
void LinkBoard::DeleteLine(int startPosition, const std::vector<Segment>& lines) {
  // Removed segments stay in the list, so the walk is bounded by its length.
  for (std::size_t step = 0; step <= lines.size(); ++step) {
    const auto next = std::find_if(lines.begin(), lines.end(),
                                   [&](const Segment& segment) { return segment.from == startPosition; });
    if (next == lines.end()) return;
    if (isLower(s_.GameData[next->to])) s_.GameData[next->to] = kEmpty;
    remove(*next);
    startPosition = next->to;
  }
}

bool LinkBoard::DeletePreviousLine(int position) {
  const auto lines = getLines(position);
  if (!lines) return false;
  const auto into = std::find_if(lines->begin(), lines->end(),
                                 [&](const Segment& segment) { return segment.to == position; });
  if (into != lines->end()) {
    s_.GameData[position] = kEmpty;
    remove(*into);
  }
  return true;
}

bool LinkBoard::CheckIfStartObjectEnds(int startNumber, bool& ends) {
  const auto lines = getLines(startNumber);
  if (!lines) return false;
  const bool arrived = std::any_of(lines->begin(), lines->end(),
                                   [&](const Segment& segment) { return segment.to == startNumber; });
  // A segment arriving at a dot other than the touched cell means that the stroke has reached the
  // partner dot.
  ends = arrived && isUpper(s_.GameData[startNumber]) && startNumber != drag_.OriginalNumber;
  return true;
}

bool LinkBoard::DrawLine() {
  if (!drag_.startObject || !drag_.endObject) return true;
  const int s = *drag_.startObject, e = *drag_.endObject;
  // After 0-1-2 the finger returns to 1, so s is 2 and e is 1: segment 1-2 is marked and cell 2 is
  // emptied. A dot at s keeps its letter.
  if (exists(e, s)) {  // the finger went back along the line
    remove({e, s, 0});
    if (isLower(s_.GameData[s])) s_.GameData[s] = kEmpty;
    drag_.isEnd = false;
    return true;
  }
  if (exists(s, e)) return true;
  const auto lines = getLines(e);
  if (!lines) return false;
  for (const Segment& segment : *lines) {
    if (segment.from == e) {  // the line already leaves e: cut it there
      drag_.isLoop = true;
      break;
    }
    if (segment.to == s && isUpper(s_.GameData[drag_.startNumber]) && drag_.startNumber != drag_.OriginalNumber) {
      drag_.isEnd = true;
    }
  }
  if (drag_.isLoop) {
    // The line ran into itself. On a board 4 wide, 0-1-2-6-5 entering 1 again loses 1-2, 2-6 and
    // 6-5, and the stroke goes on from 1. No segment is added from 5, as that cell was just
    // emptied.
    DeleteLine(e, *getLines(e));
    drag_.isLoop = false;
    return true;
  }
  if (drag_.isEnd) return true;
  const auto info = letterInfo(drag_.startValue);
  if (!info) return false;
  const Segment segment{s, e, info->letter};
  segments_.push_back(segment);
  // Must grow together with segments_, since both are read with the same index.
  pending_.push_back(false);
  created_.push_back(segment);
  return true;
}

LinkBoard::Flow LinkBoard::enterCell(int k, char ch) {
  const char value = drag_.startValue;
  if (ch != kEmpty && ch != toUpper(value) && !isLower(ch)) return Flow::Stop;  // another colour's dot
  if (isLower(ch) && ch != toLower(value)) {                                    // another colour's line: cut it at k
    const auto lines = getLines(k);
    if (!lines) return Flow::Ended;
    // The far part goes first: DeletePreviousLine empties k, and after that getLines could no
    // longer tell which colour to cut.
    DeleteLine(k, *lines);
    if (!DeletePreviousLine(k)) return Flow::Ended;
  }
  return Flow::Go;
}

bool LinkBoard::colourAndDraw(int k, char ch) {
  // Coloured before drawing, because DrawLine finds the segments by the character in the entered
  // cell, and an empty one would end the step early.
  if (!isUpper(ch)) s_.GameData[k] = toLower(drag_.startValue);
  return DrawLine();
}

// Advances the stroke by at most one cell. With a dot at 0, moving over 0, 1 and 2 first anchors
// at 0, then draws 0-1, then shifts the end to the start and draws 1-2. A cell that does not touch
// the stroke's last cell is ignored, so the stroke waits there until the finger is on a neighbour
// again.
bool LinkBoard::moved(int k) {
  const char ch = s_.GameData[k];
  if (!drag_.startObject) {  // anchor
    if (ch != kEmpty) {
      drag_.startObject = k;
      drag_.startValue = ch;
      drag_.startNumber = k;
    }
    return true;
  }
  if (!drag_.endObject && checkConnected(drag_.startNumber, k)) {  // first step
    // Stop leaves the drag as it was, so the stroke can still take another neighbour; only Ended
    // makes the step end early.
    if (const Flow flow = enterCell(k, ch); flow != Flow::Go) return flow == Flow::Stop;
    drag_.endObject = k;
    drag_.endNumber = k;
    return colourAndDraw(k, ch);
  }
  if (!drag_.endObject || !checkConnected(drag_.endNumber, k)) return true;
  if (const Flow flow = enterCell(k, ch); flow != Flow::Go) return flow == Flow::Stop;
  drag_.startObject = drag_.endObject;
  drag_.startNumber = drag_.endNumber;
  drag_.endObject = k;
  drag_.endNumber = k;
  bool ends = false;
  if (!CheckIfStartObjectEnds(drag_.startNumber, ends)) return false;
  drag_.isEnd = ends;
  // Once the stroke stands on the partner dot the entered cell is not coloured, but DrawLine still
  // runs, because the finger may be going back along the line.
  if (drag_.isEnd) return DrawLine();
  return colourAndDraw(k, ch);
}

bool LinkBoard::released(StepResult& result) {
  if (validCell(drag_.endNumber) && isUpper(s_.GameData[drag_.endNumber])) {
    const auto lines = getLines(drag_.endNumber);
    if (!lines) return false;
    if (checkMove(drag_.OriginalNumber, drag_.OriginalNumber, *lines) == 1) ++s_.Moves;
  }
  drag_.startObject.reset();
  drag_.endObject.reset();
  const auto check = checkLevelCompleted();
  if (!check) return false;
  result.completed = check->complete;
  result.check = check;
  drag_.isLoop = false;
  drag_.isEnd = false;
  return true;
}

StepResult LinkBoard::finishStep(bool endedEarly) {
  StepResult result;
  result.endedEarly = endedEarly;
  result.created = std::move(created_);
  created_.clear();
  std::vector<Segment> kept;
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    (pending_[i] ? result.removed : kept).push_back(segments_[i]);
  }
  segments_ = std::move(kept);
  // The flags are rebuilt to match the shortened list, so no mark carries over into the next step.
  pending_.assign(segments_.size(), false);
  return result;
}

StepResult LinkBoard::touchDown(int cell) {
  if (!validCell(cell)) return finishStep(false);
  drag_.OriginalNumber = cell;
  const char ch = s_.GameData[cell];
  if (!isUpper(ch) && !isLower(ch)) return finishStep(false);
  const auto lines = getLines(cell);
  if (!lines) return finishStep(true);
  if (isUpper(ch)) {
    DeleteAllLine(*lines);  // a dot: erase its colour
  } else {
    DeleteLine(cell, *lines);  // a line cell: keep the line up to it
  }
  return finishStep(false);
}

StepResult LinkBoard::touchMoved(int cell) {
  if (!validCell(cell)) return finishStep(false);
  return finishStep(!moved(cell));
}

StepResult LinkBoard::release() {
  StepResult result;
  const bool whole = released(result);
  StepResult finished = finishStep(!whole);
  finished.completed = result.completed;
  finished.check = result.check;
  return finished;
}

SetupTap LinkBoard::setupTap(int cell, char value, Editor editor) {
  if (!validCell(cell)) return SetupTap::Nothing;
  // Clearing comes before the value is looked at, so replacing an object takes two taps.
  if (taken_[cell]) {
    taken_[cell] = false;
    s_.GameData[cell] = kEmpty;
    return SetupTap::Cleared;
  }
  const bool places = editor == Editor::Link ? value >= 'A' && value <= 'K' : isRoadCode(value);
  if (!places) return SetupTap::Nothing;
  taken_[cell] = true;
  s_.GameData[cell] = value;
  return SetupTap::Placed;
}

std::optional<Applied> apply(const LinkBoard& board, const Move& move) {
  // The step runs on a copy, so the caller's board stays as it was, whatever the move does.
  Applied out{board, {}, SetupTap::Nothing};
  if (move.kind != Move::Kind::Release && !board.validCell(move.cell)) return std::nullopt;
  switch (move.kind) {
    case Move::Kind::Down: out.step = out.board.touchDown(move.cell); break;
    case Move::Kind::Moved: out.step = out.board.touchMoved(move.cell); break;
    case Move::Kind::Release: out.step = out.board.release(); break;
    case Move::Kind::Setup:
      out.setup = out.board.setupTap(move.cell, move.value, move.editor);
      if (out.setup == SetupTap::Nothing) return std::nullopt;
      break;
  }
  return out;
}

std::optional<Move> interpret(const LinkBoard& board, const LinkDrag& drag, PointerEvent event) {
  // Answered before the hit test, so a lift beside the board still ends the stroke.
  if (event.phase == PointerPhase::Up) return Move{Move::Kind::Release};
  const int cell = Grid::square(board.state().Dimension).cellBelow(event.point);
  if (!board.validCell(cell)) return std::nullopt;
  if (event.phase == PointerPhase::Down) return Move{Move::Kind::Down, cell};
  // endNumber keeps its old value after a release, so it counts only while endObject is set;
  // before the first step the stroke stands on its anchor.
  const int at = drag.endObject ? drag.endNumber : drag.startNumber;
  if (drag.startObject ? cell == at : board.state().GameData[static_cast<std::size_t>(cell)] == kEmpty)
    return std::nullopt;
  return Move{Move::Kind::Moved, cell};
}

}  // namespace tw::link
