// Raw road-path resources, one path level string a line: the check before conversion, the conversion, and
// the batch converter's reading of a whole resource, whose every kept record must pass the record check.
#include <string>

#include "fuzz_support.h"
#include "rules/random.h"
#include "rules/road_batch.h"
#include "rules/road_convert.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"

namespace {

// Shuffles are long; a few lines of a resource show what a whole one does.
constexpr std::size_t kConvertedLines = 4;

void checkLines(std::string_view in, int n) {
  const tw::Grid g = tw::Grid::square(n);
  for (std::string_view line : tw::textLines(in)) {
    if (!tw::road::rawLineProblem(line, n).empty()) continue;
    fuzz::require(line.size() == static_cast<std::size_t>(g.cells), "a good raw line fills the board", line);
    std::string answer = tw::road::convertRaw(line, g);
    fuzz::require(answer.size() == line.size(), "the answer layout has one tile a cell", line);
    tw::Random random(static_cast<std::uint64_t>(tw::road::roadLength(answer)));
    tw::road::PreparedLevel prepared = tw::road::prepareLevel(line, g, 0, random);
    fuzz::require(prepared.answer == answer && prepared.original.size() == answer.size(),
                  "a prepared level keeps the answer and the board size", line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const unsigned pick = fuzz::takeByte(in);
  const int n = 3 + static_cast<int>(pick % 6);  // 3 to 8, as the 6x6 converter's --dimension allows
  checkLines(in, n);

  std::size_t end = 0;
  for (std::size_t k = 0; k < kConvertedLines && end != std::string_view::npos; ++k)
    end = in.find('\n', end == 0 ? 0 : end + 1);
  const std::string_view head = in.substr(0, end == std::string_view::npos ? in.size() : end + 1);
  const bool fourByFour = pick & 0x80;
  const tw::road::LevelRules rules = fourByFour ? tw::road::convert4x4Rules() : tw::road::convert6x6Rules(n);
  tw::Random random(pick);
  tw::road::ResourceRun run = tw::road::convertResource("RawLevels", head, rules, random);
  const long lines = static_cast<long>(tw::textLines(head).size());
  for (const std::string& problem : run.problems)
    fuzz::require(fuzz::namesLine(problem, lines), "a skipped line is named", problem);
  for (const tw::road::LevelRecord& r : run.records) {
    tw::road::RecordCheck check = tw::road::checkRecord(tw::road::levelHeader(r), r.layout, r.answer, r.solution);
    fuzz::require(check.error.empty(), "a converted record passes the record check", check.error + "\n" + r.raw);
  }
  return 0;
}
