// Level records: the header forms, the record check against hand-made faults, collections of five-line
// records, and the scan for cells that are not fixed blanks.
#include <gtest/gtest.h>

#include "rules/road_records.h"

namespace tw::road {
namespace {

// A 3x3 puzzle: the straight H of cell 1 slid down into cell 4. Unshuffled:
//   r H X
//   B # V
//   B B U
struct Record {
  // The answer is a five-tile road r, H, X, V, U, which gives Length:5. No movable tile is in a
  // lower-case fixed form, which gives Fixed:0. The four texts have to agree, so a test that
  // changes one of them often has to change another with it.
  std::string header = "Level 1 (Move:1,Length:5,Fixed:0)";
  std::string layout = "r#XBHVBBU";
  std::string answer = "rHX##V##U";
  std::string solution = "1:4,";
};

// Keeps the error text and drops the counts; an empty string means the record passed.
std::string check(const Record& r) { return checkRecord(r.header, r.layout, r.answer, r.solution).error; }

TEST(RoadRecords, HeadersInBothForms) {
  // The fields run number, moves, length, fixed, then layout, answer, solution and road line.
  const LevelRecord full{3, 12, 25, 2, "", "", "", ""};
  EXPECT_EQ(levelHeader(full), "Level 3 (Move:12,Length:25,Fixed:2)");
  // A length and fixed count of -1 mean "not given" and select the short header; parsing the short
  // form gives -1 back for the length.
  const LevelRecord moves{40, 7, -1, -1, "", "", "", ""};
  EXPECT_EQ(levelHeader(moves), "Level 40 (Move:7)");
  const LevelHeader parsed = parseLevelHeader("Level 3 (Move:12,Length:25,Fixed:2)");
  EXPECT_TRUE(parsed.ok);
  EXPECT_EQ(parsed.number, 3);
  EXPECT_EQ(parsed.moves, 12);
  EXPECT_EQ(parsed.length, 25);
  EXPECT_EQ(parsed.fixed, 2);
  EXPECT_TRUE(parseLevelHeader("Level 40 (Move:7)").ok);
  EXPECT_EQ(parseLevelHeader("Level 40 (Move:7)").length, -1);
  // In turn: no closing bracket, Length without Fixed, a number that is not digits, a negative
  // count, a trailing space, and no text. The header must match as a whole, with nothing left
  // over.
  for (const char* bad : {"Level 3 (Move:12", "Level 3 (Move:12,Length:25)", "Level x (Move:1)", "Level 3 (Move:-1)",
                          "Level 3 (Move:1) ", ""})
    EXPECT_FALSE(parseLevelHeader(bad).ok) << bad;
}

TEST(RoadRecords, RecordTexts) {
  const LevelRecord r{1, 1, 5, 0, "r#XBHVBBU", "rHX##V##U", "1:4,", "ABC##D##E"};
  // The batch form has six lines, the fifth being the lettered road and the sixth empty. The
  // collection form leaves out the road line, and the slider puzzle form leaves out the header as
  // well.
  EXPECT_EQ(batchRecordText(r), "Level 1 (Move:1,Length:5,Fixed:0)\nr#XBHVBBU\nrHX##V##U\n1:4,\nABC##D##E\n\n");
  EXPECT_EQ(collectionRecordText(r), "Level 1 (Move:1,Length:5,Fixed:0)\nr#XBHVBBU\nrHX##V##U\n1:4,\n\n");
  EXPECT_EQ(sliderPuzzleRecordText(r.layout, r.answer, r.solution), "r#XBHVBBU\nrHX##V##U\n1:4,\n\n");
}

TEST(RoadRecords, GoodRecordPassesAndReportsItsCounts) {
  const RecordCheck r = checkRecord(Record{}.header, Record{}.layout, Record{}.answer, Record{}.solution);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.moves, 1);
  EXPECT_EQ(r.length, 5);
  EXPECT_EQ(r.fixed, 0);
  EXPECT_EQ(r.emptyCells, 1);
  Record fixed;
  fixed.header = "Level 9 (Move:1,Length:5,Fixed:1)";
  // Three blanks are written as b here, yet the header says Fixed:1. Fixed blanks are left out of
  // the count, so x alone makes it 1.
  fixed.layout = "r#xbHVbbU";  // the corner fixed in place, the blanks too
  EXPECT_EQ(check(fixed), "");
  Record movesOnly;
  // Without Length and Fixed in the header there is nothing to compare those two counts with, so
  // the short form passes on its move count.
  movesOnly.header = "Level 9 (Move:1)";
  EXPECT_EQ(check(movesOnly), "");
}

TEST(RoadRecords, FaultsAreFound) {
  struct Case {
    const char* what;
    Record record;
    std::string error;
  };
  // Starts each case from a fresh good record, so a change made for one case cannot leak into the
  // next.
  auto with = [](auto change) {
    Record r;
    change(r);
    return r;
  };
  // Slides are undone last first. In "repeated", undoing 4:7, 7:6, 6:3 and 3:4 moves the empty
  // cell 4, 7, 6, 3 and back to 4. Just blanks have moved, so the first layout returns while slide
  // 1 is being undone. In "wrong tiles", undoing 1:4 brings H home but leaves V in cell 2, where
  // the answer has X.
  const Case cases[] = {
      {"moves", with([](Record& r) { r.header = "Level 1 (Move:2,Length:5,Fixed:0)"; }),
       "header says Move:2, the solution has 1"},
      {"length", with([](Record& r) { r.header = "Level 1 (Move:1,Length:6,Fixed:0)"; }),
       "header says Length:6, the answer has 5"},
      {"fixed", with([](Record& r) { r.header = "Level 1 (Move:1,Length:5,Fixed:1)"; }),
       "header says Fixed:1, the layout has 0"},
      {"header", with([](Record& r) { r.header = "Level 1: 1 move"; }),
       "the header is not \"Level N (Move:M)\" or \"Level N (Move:M,Length:L,Fixed:F)\""},
      {"solution text", with([](Record& r) { r.solution = "1:4"; }),
       "the solution is not a list of from:to records, each followed by ','"},
      {"no slide", with([](Record& r) { r.header = "Level 1 (Move:0)", r.solution = "", r.layout = "rHXB#VBBU"; }),
       "the solution has no slide"},
      {"diagonal", with([](Record& r) { r.solution = "0:4,"; }), "slide 1 (0:4) is not between neighbouring cells"},
      {"off the board", with([](Record& r) { r.solution = "4:9,"; }),
       "slide 1 (4:9) is not between neighbouring cells"},
      // Cell numbers far past any board once overflowed the slide key before the range check.
      {"huge cells", with([](Record& r) { r.solution = "40000000:1,"; }),
       "slide 1 (40000000:1) is not between neighbouring cells"},
      {"into a tile", with([](Record& r) { r.solution = "3:4,"; }),
       "slide 1 (3:4) cannot be undone: no movable tile to slide back"},
      {"fixed tile moved", with([](Record& r) {
         // The lower-case h in cell 4 counts as one fixed tile, so the header must say Fixed:1.
         // That leaves the slide of a fixed tile as the fault to be found.
         r.layout = "r#XBhVBBU";
         r.header = "Level 1 (Move:1,Length:5,Fixed:1)";
       }),
       "slide 1 (1:4) cannot be undone: no movable tile to slide back"},
      {"reversed",
       with([](Record& r) { r.header = "Level 1 (Move:2)", r.solution = "1:4,4:1,", r.layout = "rHXB#VBBU"; }),
       "slide 2 (4:1) reverses an earlier slide"},
      // Blanks round the bottom left block come back to the first layout without reversing a slide.
      {"repeated",
       with([](Record& r) { r.header = "Level 1 (Move:4)", r.solution = "3:4,6:3,7:6,4:7,", r.layout = "rHXB#VBBU"; }),
       "undoing slide 1 (3:4) repeats a layout"},
      {"wrong tiles", with([](Record& r) { r.layout = "r#VBHXBBU"; }),
       "undoing the solution gives 'V' at cell 2, the answer has 'X'"},
      {"broken road", with([](Record& r) { r.answer = "rHX##H##U", r.layout = "r#XBHHBBU"; }),
       "the road breaks between cells 2 and 5"},
      {"two ends", with([](Record& r) {
         // The extra L in cell 6 makes six road tiles, so Length goes up to 6 and the length
         // comparison does not hide the fault with the ends.
         r.header = "Level 1 (Move:1,Length:6,Fixed:0)", r.answer = "rHX##VL#U", r.layout = "r#XBHVLBU";
       }),
       "the road needs one start and one end tile"},
      {"not square", with([](Record& r) { r.layout = "r#XBHVBB", r.answer = "rHX##V##"; }),
       "the layout is not a square board of 2x2 to 8x8"},
      {"unknown code", with([](Record& r) { r.layout = "r#XBHVBQU"; }), "the layout holds 'Q', not a tile code"},
      {"blank in answer", with([](Record& r) { r.answer = "rHXB#V##U"; }),
       "the answer layout holds 'B', not a road code or '#'"},
  };
  for (const Case& c : cases) EXPECT_EQ(check(c.record), c.error) << c.what;
}

TEST(RoadRecords, CollectionOfFiveLineRecords) {
  const std::string one = "Level 1 (Move:1,Length:5,Fixed:0)\nr#XBHVBBU\nrHX##V##U\n1:4,\n\n";
  const std::string two = "Level 2 (Move:1)\nr#XBHVBBU\nrHX##V##U\n1:4,\n\n";
  // The two header forms may be mixed within one collection.
  CollectionCheck c = checkCollection(one + two);
  EXPECT_EQ(c.records.size(), 2u);
  EXPECT_TRUE(c.problems.empty());
  // The second record has a wrong move count and a filled fifth line, but just the header fault is
  // reported for it. The 40 characters at the end hold a 33-character header, its line break and
  // six cells, hence "2 of its five lines". Both whole records are counted, the faulty one too;
  // the cut one is not, and its problem comes first.
  c = checkCollection(one + "Level 2 (Move:2)\nr#XBHVBBU\nrHX##V##U\n1:4,\nx\n" + one.substr(0, 40));
  EXPECT_EQ(c.records.size(), 2u);
  EXPECT_EQ(c.problems, (std::vector<std::string>{"line 11: the last record has 2 of its five lines",
                                                  "line 6: header says Move:2, the solution has 1"}));
  c = checkCollection(one + "Level 2 (Move:1)\nr#XBHVBBU\nrHX##V##U\n1:4,\nx\n");
  EXPECT_EQ(c.problems, std::vector<std::string>{"line 6: the fifth line of the record is not empty"});
}

// A collection of `records` five-line records whose layout line is `layout`.
std::string collection(int records, const std::string& layout) {
  std::string text;
  // The answer "x" and the slide "1:0," are fillers: the scan tests look at the layout lines.
  for (int r = 1; r <= records; ++r) text += "Level " + std::to_string(r) + " (Move:1)\n" + layout + "\nx\n1:0,\n\n";
  return text;
}

TEST(RoadRecords, ScanLogsEveryCellThatIsNotAFixedBlank) {
  ScanResult s = scanCollection("Levels_4x4_Easy", collection(80, std::string(16, 'b')));
  EXPECT_EQ(s.log, std::vector<std::string>{"Done!!"});
  EXPECT_TRUE(s.problems.empty());

  std::string text = collection(90, std::string(16, 'b'));
  // The first "bbbb" is the start of record 1's layout, so # lands in cell 1 and H in cell 2. Both
  // are logged alike as "!=b", whatever the cell holds.
  text.replace(text.find("bbbb"), 4, "b#Hb");                            // record 1
  // The scan ends at level 80, so these sixteen cells must add nothing to the log.
  text.replace(text.rfind("bbbbbbbbbbbbbbbb"), 16, "HHHHHHHHHHHHHHHH");  // record 90: not scanned
  s = scanCollection("Levels_4x4_Easy", text);
  EXPECT_EQ(s.log, (std::vector<std::string>{"File:Levels_4x4_Easy,Level:1,location:1!=b",
                                             "File:Levels_4x4_Easy,Level:1,location:2!=b", "Done!!"}));

  s = scanCollection("Levels_6x6_Hard", collection(80, std::string(36, '#')));
  EXPECT_EQ(s.log.size(), 80u * 36 + 1);
  // Levels and cells are logged in order, 36 lines a level, so index 36 * 79 + 35 is the last cell
  // of level 80, just before "Done!!".
  EXPECT_EQ(s.log[36 * 79 + 35], "File:Levels_6x6_Hard,Level:80,location:35!=b");
}

TEST(RoadRecords, ShortOrMissingCollectionsAreReportedAndNothingPastTheEndIsRead) {
  ScanResult s = scanCollection("Levels_5x5_Medium", collection(40, std::string(25, 'b')));
  EXPECT_EQ(s.problems, std::vector<std::string>{
                            "Levels_5x5_Medium has 200 lines, fewer than 397: levels 41 to 80 could not be read"});
  EXPECT_EQ(s.log, (std::vector<std::string>{s.problems[0], "Done!!"}));
  s = scanCollection("Levels_5x5_Medium", "");
  EXPECT_EQ(s.problems, std::vector<std::string>{
                            "Levels_5x5_Medium has 0 lines, fewer than 397: levels 1 to 80 could not be read"});
  // 396 lines hold 79 records and the header of the 80th.
  std::string almost = collection(80, std::string(25, 'b'));
  // Cuts the last record's layout with its line break (26 characters), "x" with its own (2), the
  // solution line (5) and the empty line (1). What stays is 79 * 5 + 1 = 396 lines.
  almost.resize(almost.size() - (25 + 1) - 2 - 5 - 1);  // ends after the 80th header
  s = scanCollection("Levels_5x5_Medium", almost);
  EXPECT_EQ(s.problems,
            std::vector<std::string>{"Levels_5x5_Medium has 396 lines, fewer than 397: level 80 could not be read"});

  // Three board sizes of six packs each, grouped by size, so index 7 is the second pack of 5x5.
  EXPECT_EQ(levelCollectionNames().size(), 18u);
  EXPECT_EQ(levelCollectionNames().front(), "Levels_4x4_Practice");
  EXPECT_EQ(levelCollectionNames()[7], "Levels_5x5_Entrance");
  EXPECT_EQ(levelCollectionNames().back(), "Levels_6x6_Extreme");
}

}  // namespace
}  // namespace tw::road
