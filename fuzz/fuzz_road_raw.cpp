// Raw road paths, one path level string a line: the check before conversion and the conversion itself.
#include <string>

#include "fuzz_support.h"
#include "platform/random.h"
#include "tools/road/convert.h"
#include "tools/road/lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const int n = 2 + static_cast<int>(fuzz::takeByte(in) % 7);  // 2 to 8
  const tw::road::Geometry g{n, n * n};
  for (std::string_view line : tw::road::resourceLines(in)) {
    std::string problem = tw::road::rawLineProblem(line, n);
    if (!problem.empty()) continue;
    fuzz::require(line.size() == static_cast<std::size_t>(g.cells), "a good raw line fills the board", line);
    std::string answer = tw::road::convertRaw(line, g);
    fuzz::require(answer.size() == line.size(), "the answer layout has one tile a cell", line);
    const int length = tw::road::roadLength(answer);
    tw::Random random;
    random.setSeed(static_cast<std::uint64_t>(length));
    tw::road::PreparedLevel prepared = tw::road::prepareLevel(line, g, 0, random);
    fuzz::require(prepared.answer == answer && prepared.original.size() == answer.size(),
                  "a prepared level keeps the answer and the board size", line);
  }
  return 0;
}
