// The raw road-path generator's scene, stepping the run that generate-raw runs, a start cell a frame.
#include "tools/road/pipeline_levels_control.h"

#include "rules/road_runs.h"

namespace tw::road {

// Fixes the board width at 6 and leaves the search to a coroutine that makes one run step per
// frame, so the scene can draw the progress text between steps. The loop ends at the first result
// other than Working, and the closing message then depends on the run's state.
void AutoCreatePipeLineLevels::start() {
  Dimension = 6;
  startCoroutine(generate());
}

Task AutoCreatePipeLineLevels::generate() {
  Engine& e = engine();
  RawPathsRun run(Dimension, RunSinks{e.dataPath, [&e](const std::string& line) { e.log.write(line); }});
  for (StepResult state = run.step();; state = run.step()) {
    // Copied before the loop can break, so the count from the last step is kept too.
    fileLines = run.fileLines();
    if (state != StepResult::Working) break;
    if (UIText* t = message)
      t->text = "Start point " + std::to_string(run.done() - 1) + ": " + std::to_string(fileLines) +
                " roads written (" + std::to_string(run.done()) + " of " + std::to_string(run.total()) + " files)";
    co_await nextFrame();
  }
  done = true;
  const RunReport& report = run.report();
  if (UIText* t = message) {
    const std::string files = std::to_string(report.files.size()) + " raw path files written";
    t->text = run.state() == StepResult::Done ? "Done: " + files : "Stopped after " + files + ": " + report.error;
  }
}

}  // namespace tw::road
