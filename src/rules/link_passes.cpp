// The check pass with its good-level walk, and the pair-count pass.
#include "rules/link_passes.h"

#include <algorithm>

#include "rules/files.h"
#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/text_lines.h"

namespace tw::link {

namespace {

// Runs over the levels of a link collection to check their solved boards or count their pairs, and
// reads single levels for the player. LinkPassRun::advance does the shared work in small steps: it
// loads the text, finds each level's board and hands it to visit, then calls finish once after the
// last level. CheckLinksRun logs bad levels and carries on, using GoodLevelWalk to trace the
// lines, while CountPairsRun stops at the first bad board. Reading and logging go through the
// callbacks in LinkIo.
constexpr int kWalkSteps = 51;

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
    // A failed walk raises only this count, so the two stay apart for good, even if the letter's
    // other dot succeeds later. Five letters joined at the first try give 5 and 5.
    ++UpperLetterCount;
  }
  // The walks fill in the cells they pass, so an empty cell left here is a line cell that no walk
  // reached.
  return UpperLetterCount == CompletedLineCount && GameData.find(kEmpty) == std::string::npos;
}

bool GoodLevelWalk::CompletedAllLines(int StartPoint) {
  PrePosition = -1;
  int current = StartPoint;
  // The partner dot must come within 51 steps; the limit also ends a walk that circles without
  // meeting a dot.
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

// Takes the first neighbour of the same colour, in either case, that is not the cell the walk came
// from. Returning startPosition itself signals a dead end.
int GoodLevelWalk::FindNextPoint(int startPosition) const {
  // Rows Dimension wide over every character of the level, whether or not their count is a square.
  const Grid grid{Dimension, Dimension, static_cast<int>(LevelData.size())};
  for (int c : grid.around(startPosition)) {
    if (c != PrePosition && toLower(LevelData[c]) == toLower(LevelData[startPosition])) return c;
  }
  return startPosition;
}

int CheckColorNumbers(std::string_view level) {
  return static_cast<int>(std::count_if(level.begin(), level.end(), isUpper)) / 2;
}

namespace {

std::string resourceMissing(std::string_view name) {
  return "resource " + std::string(name) + " not found (" + std::string(name) + ".txt in the resource folders)";
}

// The text of a resource, or the logged line saying it is missing.
std::optional<std::string> readOrLog(const LinkIo& io, std::string_view name, std::string& error) {
  std::optional<std::string> text = io.readResource ? io.readResource(std::string(name)) : std::nullopt;
  if (!text) {
    error = resourceMissing(name);
    if (io.log) io.log(error);
  }
  return text;
}

LinkOutcome failed(const LinkIo& io, std::string line) {
  if (io.log) io.log(line);
  return {false, std::move(line)};
}

std::string dataFile(const LinkIo& io, std::string_view fileName) { return io.dataDir + "/" + std::string(fileName); }

}  // namespace

LinkPassRun::LinkPassRun(const LinkIo& io, std::string_view collection, int levels)
    : Stepper(RunSinks{io.dataDir, io.log, io.dryRun}), readResource_(io.readResource), collection_(collection) {
  total_ = levels;
}

void LinkPassRun::failRead(const ReadError& error) {
  readError_ = error;
  fail(error.text(collection_));
}

// Returns true when the run is over, by success or failure. With 25 levels the first call only
// reads, three calls visit 10, 10 and 5 levels, and a fifth calls finish.
bool LinkPassRun::advance() {
  constexpr int kLevelsAStep = 10;
  if (!read_) {
    std::optional<std::string> text = readResource_ ? readResource_(collection_) : std::nullopt;
    if (!text) {
      fail(resourceMissing(collection_));
      return true;
    }
    // Stored in the member before it is split, because lines_ holds views into this text.
    text_ = std::move(*text);
    lines_ = textLines(text_);
    read_ = true;
    return false;
  }
  if (done_ == total_) {
    finish();
    return true;
  }
  for (const int end = std::min(total_, done_ + kLevelsAStep); done_ < end;) {
    const int level = done_ + 1;
    const int header = findHeader(lines_, level);
    if (header >= 0 && header + 1 >= static_cast<int>(lines_.size())) {
      failRead({header + 1, "level " + std::to_string(level) + ": header on the last line, no board after it"});
      return true;
    }
    if (header >= 0) {
      board_ = lines_[header + 1];
      boardLine_ = header + 2;
    } else if (level == 1) {
      failRead({0, "no record for level 1"});
      return true;
    }
    if (!visit(level, board_, boardLine_)) return true;
    ++done_;
  }
  return false;
}

CheckLinksRun::CheckLinksRun(const LinkIo& io, std::string_view collection, int levels)
    : LinkPassRun(io, collection, levels) {}

bool CheckLinksRun::visit(int level, std::string_view board, int boardLine) {
  const auto problem = boardProblem(board);
  if (problem || !walk_.CheckIsGoodLevel(board)) {
    log("Level " + std::to_string(level) + " : Bad");
    ++badLevels_;
  }
  if (problem) log(ReadError{boardLine, "level " + std::to_string(level) + ": " + *problem}.text());
  return true;
}

void CheckLinksRun::finish() { log("Done!!"); }

CountPairsRun::CountPairsRun(const LinkIo& io, std::string_view collection, int levels)
    : LinkPassRun(io, collection, levels) {}

bool CountPairsRun::visit(int level, std::string_view board, int boardLine) {
  if (const auto problem = boardProblem(board)) {
    failRead({boardLine, "level " + std::to_string(level) + ": " + *problem});
    return false;
  }
  // An entry is known only by its place in the list, so a skipped level would shift those after
  // it.
  counts_ += std::to_string(CheckColorNumbers(board)) + ",";
  return true;
}

void CountPairsRun::finish() {
  // Counts 5 and 6 give "{5,6,}". Nothing is appended before this point, so a run that failed
  // leaves no partial list.
  line_ = "{" + counts_ + "}";
  if (append(std::string(kPairCountFile), line_ + "\n", 1)) log("Done!!");
}

LinkOutcome appendEditorRecord(const LinkIo& io, std::string_view fileName, const std::vector<std::string>& lines) {
  if (const FileResult written = appendLines(dataFile(io, fileName), lines); !written) {
    return failed(io, written.error);
  }
  return {};
}

namespace {

// A record of the line form (the collections the passes read) as the player places it: the puzzle of its
// solved board in N rows, the solved rows as its solution. Nothing when the record is not a line-form board.
std::optional<RowFormLevel> lineFormAsRows(std::string_view text, int level) {
  const auto read = readLineForm(textLines(text), level);
  const auto* found = std::get_if<LineFormLevel>(&read);
  if (!found) return std::nullopt;
  const int n = boardSide(found->board.size());
  if (n < 2 || static_cast<std::size_t>(n * n) != found->board.size()) return std::nullopt;
  RowFormLevel out;
  out.board = puzzleOf(found->board);
  out.headerLine = found->boardLine - 1;
  for (int r = 0; r < n; ++r) {
    out.rows.push_back(out.board.substr(static_cast<std::size_t>(r * n), static_cast<std::size_t>(n)));
    // A record that is already a bare puzzle equals its own puzzleOf and so gets no solution rows.
    if (out.board != found->board)
      out.solutionRows.push_back(found->board.substr(static_cast<std::size_t>(r * n), static_cast<std::size_t>(n)));
  }
  return out;
}

}  // namespace

std::variant<RowFormLevel, ReadError> readPlayerLevel(const LinkIo& io, int level) {
  std::string error;
  const auto text = readOrLog(io, kPlayerCollection, error);
  if (!text) return ReadError{0, error};
  auto read = readRowForm(*text, level);
  // A collection in the line form is shown as well, so a designer can look at any of them in the player.
  if (std::holds_alternative<ReadError>(read))
    if (auto rows = lineFormAsRows(*text, level)) read = std::move(*rows);
  // A letter on one cell or on three makes a board nobody can finish: refused as solve-links refuses it.
  if (auto* record = std::get_if<RowFormLevel>(&read)) {
    if (auto problem = pairProblem(record->board)) {
      read = ReadError{record->headerLine + 2, "level " + std::to_string(level) + ": " + *problem};
    }
  }
  if (auto* problem = std::get_if<ReadError>(&read)) {
    // The message now names the collection and line itself, so line becomes 0 to keep text() from
    // adding the number again.
    problem->message = problem->text(kPlayerCollection);
    problem->line = 0;
    if (io.log) io.log(problem->message);
  }
  return read;
}

}  // namespace tw::link
