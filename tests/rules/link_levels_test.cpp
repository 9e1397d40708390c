// Link level texts: the row form the player reads, the line form of the collections, the solver's puzzle
// files, the editors' records and the board checks, with every error naming its line.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/text_lines.h"

namespace tw::link {
namespace {

// The row-form example record, as level 3.
constexpr const char* kRecord = "Level 3\n4x4\nA##B\n####\n#CC#\nA##B\n\nSolution\nAabB\naabb\naCCb\nAccB\n\n";

// The result refers into `read` when that holds an error, so `read` must outlive it. Otherwise it
// is the static fallback, whose line -1 equals no expected line, so a record that was read by
// mistake fails the comparison instead of crashing the test.
const ReadError& errorOf(const std::variant<RowFormLevel, ReadError>& read) {
  static const ReadError none{-1, "no error"};
  const auto* error = std::get_if<ReadError>(&read);
  return error ? *error : none;
}

TEST(LinkRowForm, ReadsTheExampleRecord) {
  const auto read = readRowForm(std::string("Level 1\ncaption\nA###\n####\n####\n###A\n\nx\n\n") + kRecord, 3);
  const auto* level = std::get_if<RowFormLevel>(&read);
  ASSERT_TRUE(level) << errorOf(read).text();
  EXPECT_EQ(level->board, "A##B#####CC#A##B");
  EXPECT_EQ(level->rows, (std::vector<std::string>{"A##B", "####", "#CC#", "A##B"}));
  EXPECT_EQ(level->solutionRows, (std::vector<std::string>{"AabB", "aabb", "aCCb", "AccB"}));
  EXPECT_EQ(level->headerLine, 10);
}

TEST(LinkRowForm, HeaderOfOneLevelIsNotTakenFromAnother) {
  // Level 10 comes first on purpose: a search for the bare text "Level 1" would stop at its header
  // and return the board with B and C.
  const std::string text = "Level 10\n4x4\nB##B\n####\n####\nC##C\n\nLevel 1\n4x4\nA##A\n####\n####\nD##D\n\n";
  const auto read = readRowForm(text, 1);
  ASSERT_TRUE(std::holds_alternative<RowFormLevel>(read)) << errorOf(read).text();
  EXPECT_EQ(std::get<RowFormLevel>(read).board, "A##A########D##D");
  // Carriage returns at line ends and a board that runs to the end of the text are read too.
  const auto crlf = readRowForm("Level 2\r\n4x4\r\nA##B\r\n####\r\n####\r\nA##B\r\n", 2);
  ASSERT_TRUE(std::holds_alternative<RowFormLevel>(crlf)) << errorOf(crlf).text();
  EXPECT_EQ(std::get<RowFormLevel>(crlf).board, "A##B########A##B");
}

TEST(LinkRowForm, BadRecordsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"Level 1\n4x4\nA##A\n####\n####\nA##A\n\n", 0, "no record for level 2"},
      {"Level 1\nLevel 2", 2, "level 2: the record is cut short: no board after its header"},
      {"Level 2\n4x4\nA##A\n####\n", 4, "level 2: the record is cut short: the text ends after 2 board rows"},
      {"Level 2\n4x4\nA##\n##A#\n\n", 3, "level 2: board length 7 is not a square"},
      {"Level 2\n4x4\nA##A\n#x##\n####\nB##B\n\n", 4,
       "character 'x' at column 2 is not in the letter table (\"#\", \"A\" to \"P\", \"a\" to \"p\")"},
      {"Level 2\n4x4\nA##A\nBBCC\n####\nB##B\n\n", 3, "level 2: 1 board rows for a board of 2x2"},
      {"Level 2\n4x4\nAB\nCD\n\n", 3, "level 2: no board rows (each board row holds at least one \"#\")"},
  };
  for (const Case& c : cases) {
    const auto read = readRowForm(c.text, 2);
    const ReadError& error = errorOf(read);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
  EXPECT_EQ((ReadError{4, "x"}.text("LinkLevels")), "LinkLevels line 4: x");
  EXPECT_EQ((ReadError{0, "x"}.text("LinkLevels")), "LinkLevels: x");
}

TEST(LinkLineForm, ReadsTheLineAfterTheHeaderAndNamesBadLines) {
  // Levels 3 to 5 are each broken in another way, and level 2 must still read from between its
  // neighbours.
  const std::string text = "Level 1\nAabB\n\nLevel 2\nAaaABbbBCccCDddD\n\nLevel 3\nAAB\n\nLevel 4\nAa?A\n\nLevel 5";
  const auto lines = textLines(text);
  const auto two = readLineForm(lines, 2);
  ASSERT_TRUE(std::holds_alternative<LineFormLevel>(two));
  EXPECT_EQ(std::get<LineFormLevel>(two).board, "AaaABbbBCccCDddD");
  EXPECT_EQ(std::get<LineFormLevel>(two).boardLine, 5);
  struct Case {
    int level;
    int line;
    const char* message;
  };
  // A bad board is reported on the board's line, a missing one on its header's. The row and column
  // come from the place in the single line: in "Aa?A" the side is 2, so the third character is row
  // 2 column 1.
  const Case cases[] = {
      {3, 8, "level 3: board length 3 is not a square"},
      {4, 11,
       "level 4: character '?' at row 2 column 1 is not in the letter table (\"#\", \"A\" to \"P\", \"a\" to "
       "\"p\")"},
      {5, 13, "level 5: header on the last line, no board after it"},
      {6, 0, "no record for level 6"},
  };
  for (const Case& c : cases) {
    const auto read = readLineForm(lines, c.level);
    ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << c.level;
    EXPECT_EQ(std::get<ReadError>(read).line, c.line) << c.level;
    EXPECT_EQ(std::get<ReadError>(read).message, c.message) << c.level;
  }
}

TEST(LinkRecords, WrittenRecordsReadBack) {
  const std::string solved = "AabBaabbaCCbAccB";
  const std::string row = rowFormRecord(3, solved);
  // The puzzle rows are the solved rows with small letters turned to '#', so "aCCb" becomes
  // "#CC#". The solution rows keep their letters, hold no '#' and so cannot be taken for board
  // rows.
  EXPECT_EQ(row, kRecord);
  const auto read = readRowForm(row, 3);
  ASSERT_TRUE(std::holds_alternative<RowFormLevel>(read));
  EXPECT_EQ(std::get<RowFormLevel>(read).board, puzzleOf(solved));
  // The line form keeps the solved board as it is, line cells included, where the row form splits
  // it into puzzle and solution.
  EXPECT_EQ(lineFormRecord(7, solved), "Level 7\nAabBaabbaCCbAccB\n\n");
}

TEST(LinkRecords, EditorLabelsNeverAddLines) {
  // The empty lines at both ends keep neighbouring boards apart, as a file without headers is
  // split into boards at its empty lines.
  EXPECT_EQ(linkEditorRecord("AB##"), (std::vector<std::string>{"", "AB##", ""}));
  struct Case {
    const char* kind;
    const char* label;
    const char* header;
  };
  // A line break in a label would split the header, and "7\nLevel 99" would then add a header of
  // its own. Each break character becomes one space, so "\r\n" gives two, while a break of several
  // UTF-8 bytes gives just one. The literals are cut before 'b' because a hex escape takes in
  // every hex digit that follows, and 'b' is one.
  const Case cases[] = {
      {"Solution", "12", "Solution 12"},
      {"Level", "7\nLevel 99", "Level 7 Level 99"},
      {"Level", "a\r\nb\rc", "Level a  b c"},
      {"Level", "", "Level "},
      // Every other line break a text may hold: VT, FF, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
      {"Level", "a\vb\fc", "Level a b c"},
      {"Level",
       "a\xC2\x85"
       "b",
       "Level a b"},
      {"Solution",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "Solution a b "},
      // Characters that only share a lead byte with them stay: e with acute, an en dash.
      {"Level", "\xC3\xA9\xE2\x80\x93", "Level \xC3\xA9\xE2\x80\x93"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roadEditorRecord(c.kind, c.label, "W###"), (std::vector<std::string>{"", c.header, "W###", ""}))
        << c.label;
  }
}

TEST(LinkBoardText, ChecksLengthAndCharacters) {
  EXPECT_FALSE(boardProblem("AabBaabbaCCbAccB"));
  EXPECT_EQ(boardProblem("AabBa"), "board length 5 is not a square");
  // Zero is the square of zero, yet an empty board has to be refused.
  EXPECT_EQ(boardProblem(""), "board length 0 is not a square");
  EXPECT_EQ(boardProblem("AaqA"),
            "character 'q' at row 2 column 1 is not in the letter table (\"#\", \"A\" to "
            "\"P\", \"a\" to \"p\")");
  // A tab would not show in the message, so its character code is given instead of the character.
  EXPECT_EQ(boardProblem(std::string("Aa\tA")),
            "character code 9 at row 2 column 1 is not in the letter table "
            "(\"#\", \"A\" to \"P\", \"a\" to \"p\")");
  EXPECT_EQ(letterInfo('p')->tag, "brownL");
  EXPECT_EQ(letterInfo('F')->segmentTemplate, "LinkF");
  // The table ends at P and p, so 'Q' is the first capital without an entry.
  EXPECT_FALSE(letterInfo('Q'));
}

TEST(LinkPuzzleFiles, ReadBothFormsAndRefuseBadBoards) {
  // Level 1 is a solved board on one line and level 2 a puzzle in rows. Both must come out as the
  // same dots, with line cells cleared to '#'. The cut-off solution block after level 2 must not
  // become a third record.
  const std::string text = "Level 1\nAabBaabbaCCbAccB\n\nLevel 2\n4x4\nA##B\n####\n#CC#\nA##B\n\nSolution\nAabB\n\n";
  const auto read = readPuzzles(text);
  ASSERT_TRUE((std::holds_alternative<std::vector<PuzzleRecord>>(read)));
  const auto& records = std::get<std::vector<PuzzleRecord>>(read);
  ASSERT_EQ(records.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Puzzle* puzzle = std::get_if<Puzzle>(&records[i]);
    ASSERT_TRUE(puzzle) << i;
    EXPECT_EQ(puzzle->level, i + 1);
    EXPECT_EQ(puzzle->board, "A##B#####CC#A##B");
  }

  struct Case {
    std::string text;
    const char* error;
  };
  // Sizes are tested just outside the range: 9 cells make 3x3, and 1 + 254 + 1 = 256 cells make
  // 16x16. In the number cases, 4294967297 is 2^32 + 1 and would wrap to level 1 in 32 bits, and
  // 2147483648 is one more than the largest accepted number.
  const Case cases[] = {
      {"Level 1\nA##AA###########\n", "line 2: level 1: dot 'A' stands on 3 cells, not 2"},
      {"Level 1\n3x3\n###\n#A#\n##A\n\n", "line 3: level 1: board is 3x3, the solver takes 4x4 to 15x15"},
      {"Level 1\nA" + std::string(254, '#') + "A\n", "line 2: level 1: board is 16x16, the solver takes 4x4 to 15x15"},
      {"Level 4\n", "line 1: level 4: header on the last line"},
      // Header numbers are read whole or refused, never wrapped or cut.
      {"Level 4294967297\nA##############A\n", "line 1: level number 4294967297 is too large (at most 2147483647)"},
      {"Level 2147483648\nA##############A\n", "line 1: level number 2147483648 is too large (at most 2147483647)"},
      {"Level x\nA##############A\n", "line 1: \"Level \" is not followed by a level number"},
      {"Level -3\nA##############A\n", "line 1: \"Level \" is not followed by a level number"},
  };
  for (const Case& c : cases) {
    const auto bad = readPuzzles(c.text);
    // A bad record is an entry in the list, not a failure of the whole read. There must be exactly
    // one, so the board under a refused header may not turn up as a second record of its own.
    ASSERT_TRUE((std::holds_alternative<std::vector<PuzzleRecord>>(bad))) << c.text;
    const auto& only = std::get<std::vector<PuzzleRecord>>(bad);
    ASSERT_EQ(only.size(), 1u) << c.text;
    ASSERT_TRUE(std::holds_alternative<ReadError>(only[0])) << c.text;
    EXPECT_EQ(std::get<ReadError>(only[0]).text(), c.error) << c.text;
  }
  // The read as a whole fails when the text holds no board at all. No line is to blame, so the
  // message names none.
  const auto none = readPuzzles("nothing here\n");
  ASSERT_TRUE(std::holds_alternative<ReadError>(none));
  EXPECT_EQ(std::get<ReadError>(none).text(),
            "no board: no \"Level n\" header with a board after it, nor a board alone");
}

TEST(LinkPuzzleFiles, FilesWithoutHeadersHoldOneBoardToAGroupOfLines) {
  // The link editor's file: solved boards between empty lines; then a board in rows, and a group that is none.
  const std::string text = "\nAabBaabbaCCbAccB\n\n\nA##B\n####\n#CC#\nA##B\n\nA#B\n##\n";
  const auto read = readLinkBoards(text);
  const auto* list = std::get_if<std::vector<BoardOrError>>(&read);
  ASSERT_TRUE(list != nullptr);
  const std::vector<BoardOrError> records = *list;
  ASSERT_EQ(records.size(), 3u);
  const BoardRecord* solved = std::get_if<BoardRecord>(&records.at(0));
  const BoardRecord* rows = std::get_if<BoardRecord>(&records.at(1));
  ASSERT_TRUE(solved != nullptr && rows != nullptr);
  EXPECT_EQ(solved->board, "AabBaabbaCCbAccB") << "kept as written, line cells and all";
  EXPECT_EQ(solved->level, 1);
  EXPECT_EQ(solved->line, 2);
  EXPECT_EQ(rows->board, "A##B#####CC#A##B");
  EXPECT_EQ(rows->level, 2);
  EXPECT_EQ(rows->line, 5);
  ASSERT_TRUE(std::holds_alternative<ReadError>(records[2]));
  EXPECT_EQ(std::get<ReadError>(records[2]).text(),
            "line 10: level 3: 2 lines that are not the N rows of N cells of a board");
  // The solver reads the same file, the solved board as its puzzle.
  const auto puzzles = readPuzzles(text);
  // readLinkBoards kept the small letters of this first board, while readPuzzles clears them, so
  // the two results differ for the same text.
  const auto* puzzleList = std::get_if<std::vector<PuzzleRecord>>(&puzzles);
  ASSERT_TRUE(puzzleList != nullptr && !puzzleList->empty());
  const Puzzle* first = std::get_if<Puzzle>(&puzzleList->front());
  ASSERT_TRUE(first != nullptr);
  EXPECT_EQ(first->board, "A##B#####CC#A##B");
}

TEST(LinkPuzzleFiles, ABadRecordSpoilsOnlyItself) {
  // Level 2's board holds a stray letter and level 4's number does not fit; 1, 3 and the largest number read.
  const std::string text =
      "Level 1\nA##############A\n\nLevel 2\nA##B####xCC#A##B\n\nLevel 3\nA###A###########\n\n"
      "Level 99999999999\nA##############A\n\nLevel 2147483647\nA###A###########\n";
  const auto read = readPuzzles(text);
  ASSERT_TRUE((std::holds_alternative<std::vector<PuzzleRecord>>(read)));
  const auto& records = std::get<std::vector<PuzzleRecord>>(read);
  ASSERT_EQ(records.size(), 5u);
  // Records stay in the order of the text and bad ones keep their place, so the good ones are
  // found at 0, 2 and 4.
  const int good[] = {0, 2, 4};
  const int levels[] = {1, 3, 2147483647};
  for (int i = 0; i < 3; ++i) {
    const Puzzle* puzzle = std::get_if<Puzzle>(&records[good[i]]);
    ASSERT_TRUE(puzzle) << good[i];
    EXPECT_EQ(puzzle->level, levels[i]);
  }
  ASSERT_TRUE(std::holds_alternative<ReadError>(records[1]));
  EXPECT_EQ(std::get<ReadError>(records[1]).line, 5);
  EXPECT_NE(std::get<ReadError>(records[1]).message.find("level 2: character 'x'"), std::string::npos);
  ASSERT_TRUE(std::holds_alternative<ReadError>(records[3]));
  EXPECT_EQ(std::get<ReadError>(records[3]).line, 10);
}

}  // namespace
}  // namespace tw::link
