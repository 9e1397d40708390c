// Road-slide level records: the batch output and collection formats, the slider puzzle file record,
// the check of a collection's records, and the scan for cells that are not fixed blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/road_lines.h"

namespace tw::road {

// One finished puzzle. `length` and `fixed` are -1 when the header does not give them (4x4 batch).
struct LevelRecord {
  int number = 0;  // LevelCount
  int moves = 0;
  int length = -1;
  int fixed = -1;
  std::string layout;    // shuffled, fixed tiles in lower case
  std::string answer;    // "#" off the road
  std::string solution;  // move records, each followed by ","
  std::string raw;       // the raw path it was made from
};

// "Level 3 (Move:12,Length:25,Fixed:2)", or "Level 3 (Move:12)" without length and fixed counts.
std::string levelHeader(const LevelRecord& record);
// Six lines as the batch converters append them: header, layout, answer, solution, raw path, empty.
std::string batchRecordText(const LevelRecord& record);
// Five lines as the shipped collections hold them: header, layout, answer, solution, empty.
std::string collectionRecordText(const LevelRecord& record);

// The interactive converter's save: four lines (layout, answer, solution, empty) appended to this file.
inline constexpr std::string_view kSliderPuzzleFile = "SliderPuzzles.txt";
std::string sliderPuzzleRecordText(std::string_view layout, std::string_view answer, std::string_view solution);

// What a header says; `ok` false when it is not in one of the two header forms.
struct LevelHeader {
  bool ok = false;
  int number = 0, moves = 0, length = -1, fixed = -1;
};
LevelHeader parseLevelHeader(std::string_view header);

// One record checked: `error` is empty when its header matches it, undoing its solution from last to
// first slides only movable tiles into neighbouring empty cells, repeats no layout, reverses no earlier
// slide, and gives back the answer's road running unbroken from the start tile to the end tile.
struct RecordCheck {
  std::string error;
  int moves = 0;
  int length = 0;      // road cells of the answer
  int fixed = 0;       // fixed two-port tiles ("hvwxyz") in the layout
  int emptyCells = 0;  // "#" cells in the layout
};
// A record made for a board the designer drew (its fewest slides) may slide a tile back along a cell pair an
// earlier slide took: `reversalsAllowed` skips that one rule, which only the converters' shuffle keeps.
RecordCheck checkRecord(std::string_view header, std::string_view layout, std::string_view answer,
                        std::string_view solution, bool reversalsAllowed = false);

// A collection of five-line records, each checked; problems name the line (from 1) that starts the record.
struct CollectionCheck {
  std::vector<RecordCheck> records;   // one per record, in order
  std::vector<std::string> problems;  // "line 6: ..."; empty when every record passes
};
CollectionCheck checkCollection(std::string_view text);

// The 18 level collections that the record scan reads, in its order: 4x4, 5x5 and 6x6, Practice to Extreme.
std::vector<std::string> levelCollectionNames();

// The scan of one collection: for each of the first 80 records, every position of its layout line that
// does not hold "b", then "Done!!". A collection too short for all 80 gets one problem line naming it and
// the levels it could not read, logged before "Done!!"; nothing past its end is read.
struct ScanResult {
  std::vector<std::string> log;
  std::vector<std::string> problems;
};
ScanResult scanCollection(std::string_view name, std::string_view text);

}  // namespace tw::road
