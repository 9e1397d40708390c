// The check pass with its good-level walk, and the pair-count pass.
#include "tools/link/link_passes.h"

#include <algorithm>

#include "tools/link/link_board.h"

namespace tw::link {

namespace {

// Walks the records of a level collection in order and either tests each board or counts its
// pairs. forEachLevel finds the boards and hands them to a visitor; runCheckPass feeds them to one
// GoodLevelWalk, while runPairCountPass joins the counts into one line. The walk's fields are
// shared between its methods, so CheckIsGoodLevel has to fill LevelData, GameData and Dimension
// before CompletedAllLines can run. The step limit here ends a walk that circles without meeting a
// dot.
constexpr int kWalkSteps = 51;

// Calls visit(level, board, boardLine) for levels 1 to 120 of a line-form text. A level without a record
// gets the board before it again; level 1 must have one, and no header may stand on the last line.
template <class Visit>
std::optional<ReadError> forEachLevel(std::string_view text, Visit visit) {
  const std::vector<std::string_view> lines = splitLines(text);
  std::string_view board;
  int boardLine = 0;
  for (int level = 1; level <= kPassLevels; ++level) {
    const int header = findHeader(lines, level);
    if (header >= 0 && header + 1 >= static_cast<int>(lines.size())) {
      return ReadError{header + 1, "level " + std::to_string(level) + ": header on the last line, no board after it"};
    }
    if (header >= 0) {
      board = lines[header + 1];
      boardLine = header + 2;
    } else if (level == 1) {
      return ReadError{0, "no record for level 1"};
    }
    // A visitor that returns false ends the loop without an error, so it has to keep its own
    // reason.
    if (!visit(level, board, boardLine)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool GoodLevelWalk::CheckIsGoodLevel(std::string_view level) {
  UpperLetterCount = 0;
  CompletedLineCount = 0;
  LevelData = std::string(level);
  GameData = puzzleOf(level);
  Dimension = boardSide(level.size());
  // Leaves before any walk, because FindNextPoint divides by Dimension.
  if (Dimension == 0) return false;
  std::string done;
  for (int k = 0; k < static_cast<int>(LevelData.size()); ++k) {
    // A letter whose walk succeeded is in done, so its second dot is skipped. A failed walk raises
    // only UpperLetterCount, and no later success can make the two counts equal again.
    if (!isUpper(LevelData[k]) || done.find(LevelData[k]) != std::string::npos) continue;
    if (CompletedAllLines(k)) {
      ++CompletedLineCount;
      done += LevelData[k];
    }
    ++UpperLetterCount;
  }
  // Equal counts are not enough: a line cell that no walk visited is still empty in GameData and
  // fails the board.
  return UpperLetterCount == CompletedLineCount && GameData.find(kEmpty) == std::string::npos;
}

bool GoodLevelWalk::CompletedAllLines(int StartPoint) {
  PrePosition = -1;
  int current = StartPoint;
  for (int step = 0; step < kWalkSteps; ++step) {
    const int next = FindNextPoint(current);
    EndPosition = next;
    if (next == current) return false;
    if (GameData[next] == kEmpty) GameData[next] = LevelData[next];
    PrePosition = current;
    // Line cells are lower case, so an exact match means a dot; coming back to the starting dot is
    // a failure.
    if (LevelData[next] == LevelData[StartPoint]) return next != StartPoint;
    current = next;
  }
  return false;
}

int GoodLevelWalk::FindNextPoint(int startPosition) const {
  const int length = static_cast<int>(LevelData.size());
  const int candidates[] = {startPosition + 1, startPosition - 1, startPosition + Dimension,
                            startPosition - Dimension};
  for (int i = 0; i < 4; ++i) {
    const int c = candidates[i];
    if (c < 0 || c >= length || c == PrePosition) continue;
    // Keeps sideways steps in their row: with Dimension 7, cell 6 plus 1 is cell 7, which is in
    // row 1 and not row 0.
    if (i < 2 && c / Dimension != startPosition / Dimension) continue;
    if (toLower(LevelData[c]) == toLower(LevelData[startPosition])) return c;
  }
  return startPosition;
}

PassResult runCheckPass(std::string_view text) {
  PassResult result;
  GoodLevelWalk walk;
  result.error = forEachLevel(text, [&](int level, std::string_view board, int boardLine) {
    const auto problem = boardProblem(board);
    // A board with a problem is never walked, as the test stops at the first condition.
    if (problem || !walk.CheckIsGoodLevel(board)) result.log.push_back("Level " + std::to_string(level) + " : Bad");
    if (problem) result.log.push_back(ReadError{boardLine, "level " + std::to_string(level) + ": " + *problem}.text());
    return true;
  });
  if (!result.error) result.log.push_back("Done!!");
  return result;
}

int CheckColorNumbers(std::string_view level) {
  return static_cast<int>(std::count_if(level.begin(), level.end(), isUpper)) / 2;
}

PairCountResult runPairCountPass(std::string_view text) {
  PairCountResult result;
  std::string counts;
  std::optional<ReadError> badBoard;
  result.pass.error = forEachLevel(text, [&](int level, std::string_view board, int boardLine) {
    if (const auto problem = boardProblem(board)) {
      badBoard = ReadError{boardLine, "level " + std::to_string(level) + ": " + *problem};
      return false;
    }
    counts += std::to_string(CheckColorNumbers(board)) + ",";
    return true;
  });
  // Picks up the visitor's own reason, which forEachLevel does not report; the counts so far are
  // then dropped.
  if (!result.pass.error) result.pass.error = badBoard;
  if (result.pass.error) return result;
  result.line = "{" + counts + "}";
  result.pass.log.push_back("Done!!");
  return result;
}

}  // namespace tw::link
