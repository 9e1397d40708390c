// The raw road-path generator's scene, writing what the generate-raw run writes, a start cell a frame.
#include "tools/road/pipeline_levels_control.h"

#include "rules/road_runs.h"
#include "rules/road_raw_paths.h"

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
    RunReport written = appendToDataDir({{rawPathFileName(n, j), rawPathsFrom(n, j)}}, engine().dataPath);
    fileLines = written.written;
    if (!written.error.empty()) engine().log.write(written.error);
    if (UIText* t = message)
      t->text = "Start point " + std::to_string(j) + ": " + std::to_string(fileLines) + " roads written (" +
                std::to_string(j + 1) + " of " + std::to_string(cells) + " files)";
    co_await nextFrame();
  }
  engine().log.write("Done");
  done = true;
  if (UIText* t = message) t->text = "Done: " + std::to_string(cells) + " raw path files written";
}

}  // namespace tw::road
