// Link level texts: the row form the player reads, the line form of the collections, the records the
// generator and the editors write, and the puzzle files the solver reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw::link {

// A reading error: the line it is about (counted from 1; 0 when no line is to blame) and what is wrong.
struct ReadError {
  int line = 0;
  std::string message;
  // "line 12: board length 15 is not a square", or the message alone when line is 0.
  std::string text() const;
  // The same, naming the text it is about: "LinkLevels line 12: ..." or "LinkLevels: ...".
  std::string text(std::string_view source) const;
};


// The first line, from `from` on, holding "Level " + level not followed by another digit; -1 when none.
// (So the header of level 1 is never taken from "Level 10".)
int findHeader(const std::vector<std::string_view>& lines, int level, int from = 0);

// One level of the row form: header, a free caption, the board rows (each holding a "#"), a line that
// ends the board, a free caption, the solution rows up to an empty line.
struct RowFormLevel {
  std::string board;                      // the rows joined and trimmed
  std::vector<std::string> rows;          // one per board line, for placement
  std::vector<std::string> solutionRows;  // may be empty when the text ends after the board
  int headerLine = 0;                     // counted from 1
};
std::variant<RowFormLevel, ReadError> readRowForm(std::string_view text, int level);

// One level of the line form: the board is the line right after the header.
struct LineFormLevel {
  std::string board;
  int boardLine = 0;  // counted from 1
};
std::variant<LineFormLevel, ReadError> readLineForm(const std::vector<std::string_view>& lines, int level);

// The record texts the generator writes, each ending with its empty line.
// Row form: "Level n", "NxN", the puzzle rows, "", "Solution", the solved rows, "".
std::string rowFormRecord(int level, std::string_view solved);
// Line form: "Level n", the board, "".
std::string lineFormRecord(int level, std::string_view board);

// The lines each editor write appends (each line is written followed by a line feed).
// Link editor: "", the board, "".
std::vector<std::string> linkEditorRecord(std::string_view board);
// Road editor: "", "Level " or "Solution " + label, the board, "". Every line-break character of the label
// (LF, CR, VT, FF, NEL, U+2028, U+2029) becomes a space, so a label never adds lines of its own to the file.
std::vector<std::string> roadEditorRecord(std::string_view kind, std::string_view label, std::string_view board);

// One board of a link file as it is written there (a solved board keeps its line cells).
struct BoardRecord {
  int level = 0;      // the number in its header, or its place in a file without headers (from 1)
  int line = 0;       // the line it starts on (its header's, when it has one), counted from 1
  int boardLine = 0;  // the line of its board (its first row in row form)
  std::string board;
};
// Every board of a link file: with "Level n" headers, each followed by its board (line form) or by a caption
// and board rows (row form); without any header, each group of lines between empty lines is one board, on one
// line (the editors' LineLevelData.data) or in N rows of N. A record that is no board is an error naming its
// line and spoils only itself; the text is an error as a whole only when it holds no board at all (without
// headers: when no group of lines is a board).
using BoardOrError = std::variant<BoardRecord, ReadError>;
std::variant<std::vector<BoardOrError>, ReadError> readLinkBoards(std::string_view text);

// One puzzle of a solver input file.
struct Puzzle {
  int level = 0;      // the number in its header
  int line = 0;       // the header's line, counted from 1
  std::string board;  // line cells already emptied
};
// One record of a puzzle file: its puzzle, or what is wrong with it (the error names its line and level).
using PuzzleRecord = std::variant<Puzzle, ReadError>;
// Every record of a puzzle file, as readLinkBoards reads them. Boards are 4x4 to 15x15, "#" for empty cells,
// dots "A" to "P", each letter on exactly two cells; line cells of a solved board count as empty. A header
// whose number is missing or does not fit an int is a bad record. A bad record spoils only itself.
std::variant<std::vector<PuzzleRecord>, ReadError> readPuzzles(std::string_view text);

inline constexpr int kMinPuzzleSide = 4;
inline constexpr int kMaxPuzzleSide = 15;

// Why a board cannot be a puzzle for the solver (size, table, each letter on exactly two cells).
std::optional<std::string> puzzleProblem(std::string_view board);

}  // namespace tw::link
