// The check pass with its good-level walk, and the pair-count pass.
#include "rules/link_passes.h"

#include <algorithm>

#include "rules/files.h"
#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/text_lines.h"

namespace tw::link {

namespace {

constexpr int kWalkSteps = 51;

// Calls visit(level, board, boardLine) for levels 1 to 120 of a line-form text. A level without a record
// gets the board before it again; level 1 must have one, and no header may stand on the last line.
template <class Visit>
std::optional<ReadError> forEachLevel(std::string_view text, const std::function<void(int, int)>& progress,
                                      Visit visit) {
  const std::vector<std::string_view> lines = textLines(text);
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
    if (!visit(level, board, boardLine)) return std::nullopt;
    if (progress) progress(level, kPassLevels);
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
  if (Dimension == 0) return false;
  std::string done;
  for (int k = 0; k < static_cast<int>(LevelData.size()); ++k) {
    if (!isUpper(LevelData[k]) || done.find(LevelData[k]) != std::string::npos) continue;
    if (CompletedAllLines(k)) {
      ++CompletedLineCount;
      done += LevelData[k];
    }
    ++UpperLetterCount;
  }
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
    if (LevelData[next] == LevelData[StartPoint]) return next != StartPoint;
    current = next;
  }
  return false;
}

int GoodLevelWalk::FindNextPoint(int startPosition) const {
  // Rows Dimension wide over every character of the level, whether or not their count is a square.
  const Grid grid{Dimension, Dimension, static_cast<int>(LevelData.size())};
  for (int c : grid.around(startPosition)) {
    if (c != PrePosition && toLower(LevelData[c]) == toLower(LevelData[startPosition])) return c;
  }
  return startPosition;
}

PassResult runCheckPass(std::string_view text, const std::function<void(int, int)>& progress) {
  PassResult result;
  GoodLevelWalk walk;
  result.error = forEachLevel(text, progress, [&](int level, std::string_view board, int boardLine) {
    const auto problem = boardProblem(board);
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

PairCountResult runPairCountPass(std::string_view text, const std::function<void(int, int)>& progress) {
  PairCountResult result;
  std::string counts;
  std::optional<ReadError> badBoard;
  result.pass.error = forEachLevel(text, progress, [&](int level, std::string_view board, int boardLine) {
    if (const auto problem = boardProblem(board)) {
      badBoard = ReadError{boardLine, "level " + std::to_string(level) + ": " + *problem};
      return false;
    }
    counts += std::to_string(CheckColorNumbers(board)) + ",";
    return true;
  });
  if (!result.pass.error) result.pass.error = badBoard;
  if (result.pass.error) return result;
  result.line = "{" + counts + "}";
  result.pass.log.push_back("Done!!");
  return result;
}

namespace {

// The text of a resource, or the logged line saying it is missing.
std::optional<std::string> readOrLog(const LinkIo& io, std::string_view name, std::string& error) {
  std::optional<std::string> text = io.readResource ? io.readResource(std::string(name)) : std::nullopt;
  if (!text) {
    error = "resource " + std::string(name) + " not found (" + std::string(name) + ".txt in the resource folders)";
    if (io.log) io.log(error);
  }
  return text;
}

LinkOutcome failed(const LinkIo& io, std::string line) {
  if (io.log) io.log(line);
  return {false, std::move(line), 0};
}

std::string dataFile(const LinkIo& io, std::string_view fileName) {
  return io.dataDir + "/" + std::string(fileName);
}

}  // namespace

LinkOutcome checkLinksPass(const LinkIo& io) {
  LinkOutcome outcome;
  const auto text = readOrLog(io, kCheckedCollection, outcome.error);
  if (!text) return {false, outcome.error, 0};
  const PassResult result = runCheckPass(*text, io.progress);
  for (const std::string& line : result.log) {
    if (io.log) io.log(line);
    if (line.ends_with(" : Bad")) ++outcome.badLevels;
  }
  if (result.error) return failed(io, result.error->text(kCheckedCollection));
  return outcome;
}

LinkOutcome countPairsPass(const LinkIo& io) {
  LinkOutcome outcome;
  const auto text = readOrLog(io, kCountedCollection, outcome.error);
  if (!text) return {false, outcome.error, 0};
  const PairCountResult result = runPairCountPass(*text, io.progress);
  if (result.pass.error) return failed(io, result.pass.error->text(kCountedCollection));
  const std::vector<std::string> lines{result.line};
  if (const FileResult written = appendLines(dataFile(io, kPairCountFile), lines); !written) {
    return failed(io, written.error);
  }
  for (const std::string& line : result.pass.log) {
    if (io.log) io.log(line);
  }
  return outcome;
}

LinkOutcome appendEditorRecord(const LinkIo& io, std::string_view fileName, const std::vector<std::string>& lines) {
  if (const FileResult written = appendLines(dataFile(io, fileName), lines); !written) {
    return failed(io, written.error);
  }
  return {};
}

std::variant<RowFormLevel, ReadError> readPlayerLevel(const LinkIo& io, int level) {
  std::string error;
  const auto text = readOrLog(io, kPlayerCollection, error);
  if (!text) return ReadError{0, error};
  auto read = readRowForm(*text, level);
  if (auto* problem = std::get_if<ReadError>(&read)) {
    problem->message = problem->text(kPlayerCollection);
    problem->line = 0;
    if (io.log) io.log(problem->message);
  }
  return read;
}

}  // namespace tw::link
