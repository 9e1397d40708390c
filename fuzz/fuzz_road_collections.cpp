// The collection maker's input: batch converter output read record by record, and the six collections made
// from what it kept. Every six lines are one record or one problem naming the record's first line; a kept
// record passes the record check and, written back, reads back the same; the collections made hold each
// layout once, as many records a pack as asked, no give-away, in order of the fewest slides known.
// Input: a byte (its low bits the board side, 4 + byte % 3, and the records a pack, 1 + byte / 3 % 3), then
// the text.
#include <set>
#include <string>

#include "fuzz_support.h"
#include "rules/road_collections.h"
#include "rules/road_rating.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"

namespace {

bool sameRecord(const tw::road::LevelRecord& a, const tw::road::LevelRecord& b) {
  return a.number == b.number && a.moves == b.moves && a.length == b.length && a.fixed == b.fixed &&
         a.layout == b.layout && a.answer == b.answer && a.solution == b.solution && a.raw == b.raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const unsigned pick = fuzz::takeByte(in);
  const int side = 4 + static_cast<int>(pick % 3), perPack = 1 + static_cast<int>(pick / 3 % 3);
  const std::size_t lines = tw::textLines(in).size();

  const tw::road::BatchRecords read = tw::road::readBatchRecords("Levels_6x6_S0.txt", in);
  fuzz::require(read.records.size() + read.problems.size() == (lines + 5) / 6,
                "every six lines are a record or a problem", in);
  for (const std::string& problem : read.problems) {
    fuzz::require(problem.starts_with("Levels_6x6_S0.txt line "), "a problem names the file", problem);
    const std::string number = problem.substr(23, problem.find(':', 23) - 23);
    const long line = std::atol(number.c_str());
    fuzz::require(fuzz::namesLine(problem, static_cast<long>(lines)) && line % 6 == 1,
                  "a problem names the first line of its record", problem);
  }
  std::string written;
  for (const tw::road::LevelRecord& r : read.records) {
    const tw::road::RecordCheck check = tw::road::checkRecord(tw::road::levelHeader(r), r.layout, r.answer, r.solution);
    fuzz::require(check.error.empty(), "a kept record passes the record check", check.error);
    fuzz::require(check.moves == r.moves, "a kept record has the moves its header says", tw::road::levelHeader(r));
    written += tw::road::batchRecordText(r);
  }
  const tw::road::BatchRecords again = tw::road::readBatchRecords("again", written);
  fuzz::require(again.problems.empty() && again.records.size() == read.records.size(),
                "the kept records written back are all kept", written);
  for (std::size_t i = 0; i < read.records.size(); ++i)
    fuzz::require(sameRecord(again.records[i], read.records[i]), "a record written back reads the same",
                  tw::road::batchRecordText(read.records[i]));

  const tw::road::CollectionSet set = tw::road::makeCollections(side, read.records, perPack);
  if (!set.error.empty()) return 0;
  fuzz::require(set.names.size() == 6 && set.texts.size() == 6 && set.meanMoves.size() == 6, "six collections", in);
  std::set<std::string> layouts;
  for (std::size_t pack = 0; pack < set.texts.size(); ++pack) {
    const tw::road::CollectionCheck check = tw::road::checkCollection(set.texts[pack]);
    fuzz::require(check.problems.empty(), "a collection made passes the collection check", set.texts[pack]);
    fuzz::require(check.records.size() == static_cast<std::size_t>(perPack), "a collection holds as many as asked",
                  set.texts[pack]);
    const std::vector<std::string_view> text = tw::textLines(set.texts[pack]);
    int previous = 0;
    for (std::size_t r = 0; r < check.records.size(); ++r) {
      fuzz::require(static_cast<int>(text[r * 5 + 1].size()) == side * side, "a collection holds its side only",
                    set.texts[pack]);
      fuzz::require(layouts.insert(std::string(text[r * 5 + 1])).second, "no layout twice", set.texts[pack]);
      fuzz::require(tw::road::parseLevelHeader(text[r * 5]).number == static_cast<int>(r) + 1,
                    "records are numbered from 1", set.texts[pack]);
      const tw::road::SlideRating rating = tw::road::rateSlides(text[r * 5 + 1], tw::Grid::square(side));
      fuzz::require(tw::road::giveAwayProblem(rating, check.records[r].moves).empty(), "no give-away is kept",
                    set.texts[pack]);
      const int fewest = tw::road::knownFewestSlides(rating, check.records[r].moves);
      fuzz::require(fewest >= previous, "a pack is in order of fewest slides", set.texts[pack]);
      previous = fewest;
    }
    if (pack > 0)
      fuzz::require(set.meanFewest[pack] >= set.meanFewest[pack - 1], "packs go from fewest to most slides", in);
  }
  return 0;
}
