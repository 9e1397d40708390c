// Gathering batch records into the Practice ... Extreme collections of one board size.
#include "rules/road_collections.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "rules/road_lines.h"
#include "rules/text_lines.h"

namespace tw::road {

namespace {

// Must equal the number of pack names per size in levelCollectionNames, since makeCollections
// compares the two.
constexpr int kPacks = 6;

}  // namespace

BatchRecords readBatchRecords(std::string_view source, std::string_view text) {
  BatchRecords out;
  const std::vector<std::string_view> lines = textLines(text);
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    const std::string where = std::string(source) + " line " + std::to_string(at + 1) + ": ";
    if (at + 6 > lines.size()) {
      out.problems.push_back(where + "the last record does not have six lines");
      break;
    }
    const RecordCheck check = checkRecord(lines[at], lines[at + 1], lines[at + 2], lines[at + 3]);
    if (!check.error.empty() || !lines[at + 5].empty()) {
      out.problems.push_back(where + (check.error.empty() ? "the sixth line of the record is not empty" : check.error));
      continue;
    }
    // checkRecord has already accepted this header, so its ok flag needs no second test. The raw
    // path line is copied below without having been checked.
    const LevelHeader header = parseLevelHeader(lines[at]);
    out.records.push_back({header.number, header.moves, header.length, header.fixed, std::string(lines[at + 1]),
                           std::string(lines[at + 2]), std::string(lines[at + 3]), std::string(lines[at + 4])});
  }
  return out;
}

std::vector<std::string> collectionNamesFor(int dimension) {
  std::vector<std::string> names;
  const std::string prefix = "Levels_" + std::to_string(dimension) + "x" + std::to_string(dimension) + "_";
  for (const std::string& name : levelCollectionNames())
    if (name.starts_with(prefix)) names.push_back(name);
  return names;
}

CollectionSet makeCollections(int dimension, std::vector<LevelRecord> records, int perPack) {
  CollectionSet out;
  out.names = collectionNamesFor(dimension);
  if (out.names.size() != kPacks) {
    out.error = "collections come in 4x4, 5x5 and 6x6 only, not " + std::to_string(dimension) + "x" +
                std::to_string(dimension);
    return out;
  }
  // Ordered by moves, then by their lines, so that the order of the input files does not matter; a layout
  // met again later is dropped.
  std::erase_if(records, [&](const LevelRecord& r) { return static_cast<int>(r.layout.size()) != dimension * dimension; });
  // Sorting has to come before duplicates are dropped: among records sharing a layout, the one
  // with the fewest moves then survives.
  std::sort(records.begin(), records.end(), [](const LevelRecord& a, const LevelRecord& b) {
    return std::tie(a.moves, a.layout, a.answer, a.solution, a.raw) < std::tie(b.moves, b.layout, b.answer, b.solution, b.raw);
  });
  std::unordered_set<std::string> layouts;
  std::erase_if(records, [&](const LevelRecord& r) { return !layouts.insert(r.layout).second; });
  // Rounds down, so a remainder is never picked: 125 records give bands of 20, and the last five,
  // with the most moves, are left over.
  const std::size_t band = records.size() / kPacks;
  // Refusing perPack below 1 also keeps the divisions below away from zero. A band at least
  // perPack long makes the picks within a pack distinct.
  if (perPack < 1 || band < static_cast<std::size_t>(perPack)) {
    out.error = std::to_string(records.size()) + " different " + std::to_string(dimension) + "x" +
                std::to_string(dimension) + " records, fewer than the " + std::to_string(kPacks * std::max(perPack, 1)) +
                " needed for " + std::to_string(perPack) + " a pack";
    return out;
  }
  for (int pack = 0; pack < kPacks; ++pack) {
    std::string text;
    long moves = 0;
    for (int i = 0; i < perPack; ++i) {
      // Multiplying before dividing spreads the picks over the whole band: with a band of 20 and 8
      // a pack, the offsets are 0, 2, 5, 7, 10, 12, 15 and 17. The record is copied, so
      // renumbering leaves the sorted list alone.
      LevelRecord r = records[pack * band + static_cast<std::size_t>(i) * band / perPack];
      r.number = i + 1;
      moves += r.moves;
      text += collectionRecordText(r);
    }
    out.texts.push_back(std::move(text));
    out.meanMoves.push_back(static_cast<double>(moves) / perPack);
  }
  return out;
}

}  // namespace tw::road
