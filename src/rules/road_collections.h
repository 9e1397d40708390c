// The six level collections of one board size, Practice to Extreme, gathered from batch converter output.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// "Levels_4x4_Practice" ... "Levels_4x4_Extreme" for a board side.
std::vector<std::string> collectionNamesFor(int dimension);

// Six collections of `perPack` records each. The records (layouts seen twice kept once) are ordered by
// move count, then by their text, cut into six equal bands from fewest to most moves, and `perPack`
// records are taken evenly from each band; each pack holds them in that order, numbered from 1. The
// order the records come in does not matter. `error` when there are too few.
struct CollectionSet {
  std::string error;
  std::vector<std::string> names;
  std::vector<std::string> texts;  // five-line records
  std::vector<double> meanMoves;
};
CollectionSet makeCollections(int dimension, std::vector<LevelRecord> records, int perPack);

}  // namespace tw::road
