// Reading and writing link level texts: row form, line form, editor records and solver puzzle files.
#include "rules/link_levels.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "rules/basics.h"
#include "rules/link_board.h"
#include "rules/text_lines.h"

namespace tw::link {

namespace {

// Blanks for trim, trimEnd and the one-word test in readBoardAt, so the three agree on what counts
// as empty space.
constexpr std::string_view kSpace = " \t\r\n\v\f";

// Returns a view into the same characters, so it lives no longer than the text behind it. The npos
// test must come first: substr from npos throws on a blank line.
std::string_view trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Leading blanks stay, so a column number in a row error counts from the real start of the line.
std::string_view trimEnd(std::string_view s) {
  const std::size_t last = s.find_last_not_of(kSpace);
  return last == std::string_view::npos ? std::string_view{} : s.substr(0, last + 1);
}

// A plain range comparison also works for negative char values, which std::isdigit must not be
// given.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string levelName(int level) { return "level " + std::to_string(level); }

// The first character of a row outside the letter table, as an error on that row's line.
std::optional<ReadError> rowCharacterError(std::string_view row, int line) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] != kEmpty && colourIndex(row[i]) < 0) {
      return ReadError{line, "character " + describeChar(row[i]) + " at column " + std::to_string(i + 1) +
                                 " is not in the letter table (\"#\", \"A\" to \"P\", \"a\" to \"p\")"};
    }
  }
  return std::nullopt;
}

// Board rows starting at line index `first` (0-based): table characters, a square board, N rows of N.
std::optional<ReadError> rowsError(const std::vector<std::string>& rows, int first, int level) {
  // Checks run from the most exact message to the most general: a bad character on its own line
  // first, then total length, row count and row widths.
  std::size_t length = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (auto error = rowCharacterError(rows[r], first + static_cast<int>(r) + 1)) return error;
    length += rows[r].size();
  }
  const int n = boardSide(length);
  // Multiplying back shows whether the length is a true square: 25 cells give side 5 and pass, 24
  // cells fail whatever side comes back.
  if (static_cast<std::size_t>(n) * n != length) {
    return ReadError{first + 1, levelName(level) + ": board length " + std::to_string(length) + " is not a square"};
  }
  if (static_cast<int>(rows.size()) != n) {
    return ReadError{first + 1, levelName(level) + ": " + std::to_string(rows.size()) + " board rows for a board of " +
                                    std::to_string(n) + "x" + std::to_string(n)};
  }
  // Needed even after the total fits: rows of 4, 6, 5, 5 and 5 cells add up to 25 in five rows,
  // and only this loop reports the first of them.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (static_cast<int>(rows[r].size()) != n) {
      return ReadError{first + static_cast<int>(r) + 1, levelName(level) + ": board row of " +
                                                            std::to_string(rows[r].size()) + " cells, expected " +
                                                            std::to_string(n)};
    }
  }
  return std::nullopt;
}

// The row-form record body after its header at index h: board rows, then solution rows.
std::variant<RowFormLevel, ReadError> readRowRecord(const std::vector<std::string_view>& lines, int h, int level) {
  const int count = static_cast<int>(lines.size());
  const std::string cut = levelName(level) + ": the record is cut short: ";
  if (h + 2 >= count) return ReadError{h + 1, cut + "no board after its header"};
  RowFormLevel result;
  result.headerLine = h + 1;
  int i = h + 2;
  // The first line without an empty cell ends the board, be it blank, a caption or a row full of
  // dots. This is why each puzzle row in this form must hold at least one "#".
  for (; i < count && lines[i].find(kEmpty) != std::string_view::npos; ++i) {
    result.rows.emplace_back(trimEnd(lines[i]));
  }
  if (result.rows.empty()) {
    return ReadError{h + 3, levelName(level) + ": no board rows (each board row holds at least one \"#\")"};
  }
  // Runs before rowsError because any error from there is replaced by "cut short" when the board
  // reaches the end of the text. A wrong character would otherwise be hidden by that message.
  for (std::size_t r = 0; r < result.rows.size(); ++r) {
    if (auto error = rowCharacterError(result.rows[r], h + 3 + static_cast<int>(r))) return *error;
  }
  if (auto error = rowsError(result.rows, h + 2, level)) {
    // A board that runs to the end of the text without its N rows was cut off there.
    if (i >= count)
      return ReadError{count, cut + "the text ends after " + std::to_string(result.rows.size()) + " board rows"};
    return *error;
  }
  for (const std::string& row : result.rows) result.board += row;
  result.board = std::string(trim(result.board));
  // i stands on the line after the board, and the two lines from there, a blank one and the
  // "Solution" caption, are stepped over. For a 5x5 board with its header at index 0, i is 7 and
  // the solution starts at index 9. A record without a solution gives an empty list, not an error.
  for (int s = i + 2; s < count && !trim(lines[s]).empty(); ++s) result.solutionRows.emplace_back(trim(lines[s]));
  return result;
}

}  // namespace

// Line numbers are 1-based; 0 marks an error about the text as a whole, which is then shown
// without a line.
std::string ReadError::text() const {
  if (line <= 0) return message;
  return "line " + std::to_string(line) + ": " + message;
}

std::string ReadError::text(std::string_view source) const {
  if (line <= 0) return std::string(source) + ": " + message;
  return std::string(source) + " line " + std::to_string(line) + ": " + message;
}

// Returns the 0-based index of the first line at or after `from` that names the level, or -1. The
// key may stand anywhere in the line, and of duplicate records the first wins.
int findHeader(const std::vector<std::string_view>& lines, int level, int from) {
  const std::string key = "Level " + std::to_string(level);
  for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
    // A digit right after the key means a longer number: looking for level 1, "Level 12" is passed
    // over and the search goes on in the same line.
    for (std::size_t at = lines[i].find(key); at != std::string_view::npos; at = lines[i].find(key, at + 1)) {
      const std::size_t after = at + key.size();
      if (after >= lines[i].size() || !isDigit(lines[i][after])) return i;
    }
  }
  return -1;
}

std::variant<RowFormLevel, ReadError> readRowForm(std::string_view text, int level) {
  const std::vector<std::string_view> lines = textLines(text);
  const int h = findHeader(lines, level);
  if (h < 0) return ReadError{0, "no record for " + levelName(level)};
  return readRowRecord(lines, h, level);
}

// Takes lines already split, so a caller can read many levels from one split. The result holds its
// own copy of the board.
std::variant<LineFormLevel, ReadError> readLineForm(const std::vector<std::string_view>& lines, int level) {
  const int h = findHeader(lines, level);
  if (h < 0) return ReadError{0, "no record for " + levelName(level)};
  if (h + 1 >= static_cast<int>(lines.size())) {
    return ReadError{h + 1, levelName(level) + ": header on the last line, no board after it"};
  }
  const std::string_view board = trimEnd(lines[h + 1]);
  if (auto problem = boardProblem(board)) return ReadError{h + 2, levelName(level) + ": " + *problem};
  return LineFormLevel{std::string(board), h + 2};
}

// Writes the layout that readRowRecord reads back. The caller must pass a full square board whose
// puzzle has an empty cell in each row, or reading would stop at the row without one.
std::string rowFormRecord(int level, std::string_view solved) {
  const int n = boardSide(solved.size());
  const std::string puzzle = puzzleOf(solved);
  std::string text = "Level " + std::to_string(level) + "\n" + std::to_string(n) + "x" + std::to_string(n) + "\n";
  // Row r starts at cell r * n: with n = 5, row 2 is cells 10 to 14.
  for (int r = 0; r < n; ++r) text += puzzle.substr(r * n, n) + "\n";
  text += "\nSolution\n";
  for (int r = 0; r < n; ++r) text += std::string(solved.substr(r * n, n)) + "\n";
  return text + "\n";
}

std::string lineFormRecord(int level, std::string_view board) {
  return "Level " + std::to_string(level) + "\n" + std::string(board) + "\n\n";
}

// The blank lines around the board make it a group of its own for readHeaderlessBoards.
std::vector<std::string> linkEditorRecord(std::string_view board) { return {"", std::string(board), ""}; }

// The label is flattened to one line, since a line break inside it would split the header and push
// the board out of its place.
std::vector<std::string> roadEditorRecord(std::string_view kind, std::string_view label, std::string_view board) {
  std::string header = std::string(kind) + " ";
  for (std::size_t i = 0; i < label.size();) {
    const std::size_t skip = lineBreakAt(label, i);
    // Each line-break character becomes one space (so CR LF becomes two).
    if (skip > 0) {
      // A break of several bytes other than CR LF still gives one space, while i moves past all
      // its bytes.
      header.append(label[i] == '\r' && skip == 2 ? 2 : 1, ' ');
      i += skip;
    } else {
      header += label[i++];
    }
  }
  return {"", header, std::string(board), ""};
}

// Returns the first problem found, or nothing. The shape is checked before the side is worked out,
// and the pairs come last, on a board of accepted size.
std::optional<std::string> puzzleProblem(std::string_view board) {
  if (auto problem = boardProblem(board)) return problem;
  const int n = boardSide(board.size());
  if (n < kMinPuzzleSide || n > kMaxPuzzleSide) {
    return "board is " + std::to_string(n) + "x" + std::to_string(n) + ", the solver takes 4x4 to 15x15";
  }
  return pairProblem(board);
}

namespace {

// A line holding "Level ": the number after it, or what is wrong with that number.
struct Header {
  // `level` counts only when `found` is true and `problem` is empty.
  bool found = false;
  int level = 0;
  std::optional<std::string> problem;
};

Header readHeader(std::string_view line) {
  const std::size_t at = line.find("Level ");
  if (at == std::string_view::npos) return {};
  // 6 is the length of "Level ". Reading stops at the first non-digit, so "Level 12x" gives 12.
  std::size_t end = at + 6;
  while (end < line.size() && isDigit(line[end])) ++end;
  const std::string_view digits = line.substr(at + 6, end - at - 6);
  if (digits.empty()) return {true, 0, "\"Level \" is not followed by a level number"};
  long long value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    // Testing after each digit keeps the sum in range: value is at most 2147483647 before the next
    // step, so ten times that plus 9 still fits a long long, however many digits follow.
    if (value > std::numeric_limits<int>::max()) {
      return {true, 0,
              "level number " + echoed(digits) + " is too large (at most " +
                  std::to_string(std::numeric_limits<int>::max()) + ")"};
    }
  }
  return {true, static_cast<int>(value), std::nullopt};
}

// The board after header index h: the next line when it is a board by itself, else the row form.
std::variant<BoardRecord, ReadError> readBoardAt(const std::vector<std::string_view>& lines, int h, int level) {
  // The board line is set for the line form here and moved one down for the row form, whose
  // caption comes first.
  BoardRecord record{level, h + 1, h + 2, {}};
  // A line form board is one word of at least 16 characters; a row-form caption is short or has blanks.
  const std::string_view next = h + 1 < static_cast<int>(lines.size()) ? trim(lines[h + 1]) : std::string_view{};
  // A caption such as "7x7" has 3 characters, far below the minimum, and so leads to the row form.
  const bool lineForm = next.size() >= kMinPuzzleSide * kMinPuzzleSide &&
                        next.find_first_of(kSpace) == std::string_view::npos;
  if (lineForm) {
    record.board = std::string(next);
  } else {
    auto rows = readRowRecord(lines, h, level);
    if (auto* error = std::get_if<ReadError>(&rows)) {
      // With nothing after the header the form is unknown, so the row form's "cut short" text is
      // replaced; the line number stays that of the header.
      if (h + 1 >= static_cast<int>(lines.size())) error->message = levelName(level) + ": header on the last line";
      return *error;
    }
    record.board = std::get<RowFormLevel>(rows).board;
    record.boardLine = h + 3;
  }
  if (auto problem = boardProblem(record.board)) return ReadError{record.boardLine, levelName(level) + ": " + *problem};
  return record;
}

// A file without headers: each group of lines between empty lines is one board, numbered in order.
std::vector<BoardOrError> readHeaderlessBoards(const std::vector<std::string_view>& lines) {
  std::vector<BoardOrError> out;
  // No step in the loop head: the inner loop moves i past the whole group, and takes at least one
  // line because the first is not blank.
  for (int i = 0; i < static_cast<int>(lines.size());) {
    if (trim(lines[i]).empty()) {
      ++i;
      continue;
    }
    const int first = i;
    const std::size_t width = trim(lines[first]).size();
    std::string board;
    bool even = true;
    for (; i < static_cast<int>(lines.size()) && !trim(lines[i]).empty(); ++i) {
      even = even && trim(lines[i]).size() == width;
      board += trim(lines[i]);
    }
    // Errors are stored in `out` too, so a bad group still uses up its number and later boards
    // keep theirs.
    const int rows = i - first, level = static_cast<int>(out.size()) + 1;
    // A single line skips this test and is left to boardProblem. Several lines must form a square:
    // five lines of 5 pass, three lines of 5 do not.
    if (rows > 1 && (!even || static_cast<std::size_t>(rows) != width)) {
      out.emplace_back(ReadError{first + 1, levelName(level) + ": " + std::to_string(rows) +
                                                " lines that are not the N rows of N cells of a board"});
      continue;
    }
    if (auto problem = boardProblem(board)) {
      out.emplace_back(ReadError{first + 1, levelName(level) + ": " + *problem});
      continue;
    }
    out.emplace_back(BoardRecord{level, first + 1, first + 1, std::move(board)});
  }
  return out;
}

}  // namespace

std::variant<std::vector<BoardOrError>, ReadError> readLinkBoards(std::string_view text) {
  const std::vector<std::string_view> lines = textLines(text);
  std::vector<BoardOrError> records;
  bool headers = false;
  // Every line is tested, including those of a record just read, so a broken record cannot swallow
  // the header after it.
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const Header header = readHeader(lines[i]);
    if (!header.found) continue;
    // Set even when the number is bad, so that a text with a faulty header is not read again as
    // headerless boards.
    headers = true;
    if (header.problem) {
      records.emplace_back(ReadError{i + 1, *header.problem});
      continue;
    }
    records.push_back(readBoardAt(lines, i, header.level));
  }
  if (!headers) {
    records = readHeaderlessBoards(lines);
    // Text without headers in which nothing is a board is no link file at all.
    if (std::none_of(records.begin(), records.end(), [](const BoardOrError& r) { return r.index() == 0; }))
      records.clear();
  }
  // Reached only without headers, as each header adds a board or an error to the list.
  if (records.empty()) return ReadError{0, "no board: no \"Level n\" header with a board after it, nor a board alone"};
  return records;
}

// An error for the whole text is returned alone; errors of single records stay in the list at
// their own places, so one bad board does not stop the rest.
std::variant<std::vector<PuzzleRecord>, ReadError> readPuzzles(std::string_view text) {
  auto read = readLinkBoards(text);
  if (auto* error = std::get_if<ReadError>(&read)) return *error;
  std::vector<PuzzleRecord> records;
  for (BoardOrError& record : std::get<std::vector<BoardOrError>>(read)) {
    if (auto* error = std::get_if<ReadError>(&record)) {
      records.emplace_back(std::move(*error));
      continue;
    }
    const BoardRecord& board = std::get<BoardRecord>(record);
    // The puzzle form is made first and then checked, so the limits apply to the very board that
    // is handed on.
    Puzzle puzzle{board.level, board.line, puzzleOf(board.board)};
    if (auto problem = puzzleProblem(puzzle.board))
      records.emplace_back(ReadError{board.boardLine, levelName(board.level) + ": " + *problem});
    else records.emplace_back(std::move(puzzle));
  }
  return records;
}

}  // namespace tw::link
