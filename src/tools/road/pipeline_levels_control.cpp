// The raw road-path generator's scene, writing what the generate-raw run writes, a start cell a frame.
#include "tools/road/pipeline_levels_control.h"

#include "tools/road/board_control.h"
#include "tools/road/raw_paths.h"

namespace tw::road {

void AutoCreatePipeLineLevels::start() {
  Dimension = 6;
  startCoroutine(generate());
}

Task AutoCreatePipeLineLevels::generate() {
  const int n = Dimension, cells = n * n;
  for (int j = 0; j < cells; ++j) {
    fileLines = 0;
    engine().log.write(startPointLogLine(n, j));
    if (UIText* t = message)
      t->text = "Start Point " + std::to_string(j) + " of " + std::to_string(cells - 1) + ": searching";
    const std::string roads = rawPathsFrom(n, j);
    for (char c : roads) fileLines += c == '\n';
    if (FileResult r = appendDataFile(engine(), rawPathFileName(n, j), roads); !r) engine().log.write(r.error);
    co_await nextFrame();
  }
  engine().log.write("Done");
  done = true;
  if (UIText* t = message) t->text = "Done: " + std::to_string(cells) + " raw path files written";
}

}  // namespace tw::road
