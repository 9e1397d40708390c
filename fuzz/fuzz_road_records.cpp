// Road-slide level collections: record headers, the check of every record and the scan for loose cells.
#include <string>

#include "fuzz_support.h"
#include "rules/road_records.h"
#include "rules/road_shuffle.h"
#include "rules/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const long lines = static_cast<long>(tw::textLines(in).size());

  std::string_view first = in.substr(0, in.find('\n'));
  tw::road::LevelHeader header = tw::road::parseLevelHeader(first);
  if (header.ok) {
    tw::road::LevelRecord r;
    r.number = header.number;
    r.moves = header.moves;
    r.length = header.length;
    r.fixed = header.fixed;
    fuzz::require(tw::road::parseLevelHeader(tw::road::levelHeader(r)).ok, "a written header reads back", first);
  }

  tw::road::CollectionCheck check = tw::road::checkCollection(in);
  // Each problem names the line that starts its record, a short last record too.
  for (const std::string& problem : check.problems)
    fuzz::require(fuzz::namesLine(problem, lines), "a problem names a line of the collection", problem);

  // Solution lines: move records "from:to," that read back the same once written again.
  for (std::string_view line : tw::textLines(in)) {
    auto moves = tw::road::parseSolution(line);
    if (!moves) continue;
    std::string written;
    for (const tw::road::Move& m : *moves) written += tw::road::moveRecord(m) + ",";
    auto again = tw::road::parseSolution(written);
    fuzz::require(again && *again == *moves, "a written solution reads back", line);
  }

  tw::road::ScanResult scan = tw::road::scanCollection("Collection", in);
  fuzz::require(!scan.log.empty() && scan.log.back() == "Done!!", "a scan always ends its log", in);
  return 0;
}
