// The tools' step loop.
#include "app/stepper_tool.h"

#include <iostream>
#include <vector>

#include "platform/engine.h"
#include "rules/progress_bar.h"

namespace tw {

int runStepperTool(ToolContext& context, std::string_view tool, const std::string& label,
                   const std::function<void(const std::string&)>& show, const MakeStepper& make,
                   const std::function<int(const Stepper&)>& finished) {
  Engine* engine = context.engine();
  if (!engine) return toolError(tool, "needs the program's engine");
  engine->log.setEcho(false);
  // Lines are shown after their step, so that a failure's line can be held back for the error.
  std::vector<std::string> pending;
  const RunSinks sinks{engine->dataPath,
                       [engine, &pending](const std::string& line) {
                         engine->log.write(line);
                         pending.push_back(line);
                       },
                       context.options.dryRun};
  const std::unique_ptr<Stepper> run = make(*engine, sinks);
  {
    ProgressBar bar(label);
    for (;;) {
      const StepResult result = run->step();
      // A log file that stopped taking lines ends the run here; the tool table says why.
      if (!context.logError().empty()) return 1;
      if (result == StepResult::Failed && !pending.empty()) pending.pop_back();
      // The bar is drawn before the step's lines, so that nothing is redrawn after the last one ("Done!!").
      bar.update(run->done(), run->total());
      if (!pending.empty() && show) {
        bar.finish();
        for (const std::string& line : pending) show(line);
      }
      pending.clear();
      if (result != StepResult::Working) break;
    }
  }
  if (run->state() == StepResult::Failed) return toolError(tool, run->report().error);
  for (const auto& [file, bytes] : run->report().wouldAppend)
    std::cout << "would append " << counted(static_cast<long long>(bytes), "byte") << " to " << engine->dataPath << "/"
              << file << "\n";
  return finished(*run);
}

}  // namespace tw
