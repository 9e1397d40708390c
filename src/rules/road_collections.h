// The six level collections of one board size, Practice to Extreme, gathered from batch converter output.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/road_rating.h"
#include "rules/road_records.h"

namespace tw::road {

// The records of a batch output file (six lines each: header, layout, answer, solution, raw path, empty).
// A record that does not pass checkRecord, or a short last record, is left out with a problem line
// naming `source` and the record's first line.
struct BatchRecords {
  std::vector<LevelRecord> records;
  std::vector<std::string> problems;
};
BatchRecords readBatchRecords(std::string_view source, std::string_view text);

// The records of any file a road tool writes, told apart by their first line: the batch converters' output
// (readBatchRecords); the interactive converter's SliderPuzzles.txt (layout, answer, solution, empty; the
// header's counts taken from them); or the road editor's Fennick_Brisa.data ("", "Level " + label, board, "",
// and "Solution " records, which are left alone), each board's solution found by slidesToJoin and its answer
// the road it then joins (a fewest-slides solution may retrace a cell pair, which checkRecord then allows).
// Every record kept passes checkRecord; the others are problems naming their line.
BatchRecords readRoadRecords(std::string_view source, std::string_view text);

// "Levels_4x4_Practice" ... "Levels_4x4_Extreme" for a board side.
std::vector<std::string> collectionNamesFor(int dimension);

// Why the collection maker leaves a record out: its road is joined before any slide, or it joins within
// kGiveAwaySlides slides while its recorded solution claims kGiveAwayMargin or more beyond that.
inline constexpr int kGiveAwaySlides = kAlwaysSearchedSlides;
inline constexpr int kGiveAwayMargin = 5;
// "" for a record a player would judge fair, else the reason it is left out.
std::string giveAwayProblem(const SlideRating& rating, int recordedMoves);

// The fewest slides known to join a record's road: the search's answer, or the recorded solution's count when
// the search stopped first.
int knownFewestSlides(const SlideRating& rating, int recordedMoves);

// Six collections of `perPack` records each. Layouts seen twice are kept once (the record with fewer moves);
// every record is rated by rateSlides, and records that giveAwayProblem refuses are left out. The rest are
// ordered by knownFewestSlides, then by moves and their text, cut into six equal bands from easiest to hardest,
// and `perPack` records are taken evenly from each band; each pack holds them in that order, numbered from 1.
// The order the records come in and `threads` do not matter. `progress(done, total)` counts the records rated
// by the long search, the ones that join within no kGiveAwaySlides slides (called from the rating threads, one
// call at a time, `done` rising). `error` when there are too few, found
// before the long searches.
struct CollectionSet {
  std::string error;
  std::vector<std::string> names;
  std::vector<std::string> texts;  // five-line records
  std::vector<double> meanMoves;
  std::vector<double> meanFewest;  // knownFewestSlides on average
  int joinedAtStart = 0;           // records left out, already joined
  int giveAways = 0;               // records left out, joined within a few slides of a long record
  int different = 0;               // different layouts rated
  int ratedExactly = 0;            // of those, the ones whose fewest slides the search found
};
CollectionSet makeCollections(int dimension, std::vector<LevelRecord> records, int perPack, int threads = 1,
                              const std::function<void(int, int)>& progress = {});

}  // namespace tw::road
