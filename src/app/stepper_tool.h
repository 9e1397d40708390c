// Running a batch stepper as a tool: to its end, with a progress bar and the tool's one error line.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/tool_table.h"
#include "rules/stepper.h"

namespace tw {

// Makes the run over the engine's resources with the sinks it must log and write through.
using MakeStepper = std::function<std::unique_ptr<Stepper>(Engine& engine, const RunSinks& sinks)>;

// Runs the stepper to its end with a progress bar labelled `label` on stderr. Each line it logs goes to the
// debug log (and its --log file) and to `show`, except the line of a failure: that one is printed once, as
// "trottaway tool NAME: ...", and the tool exits 1. When the run finishes, `finished` says what was done and
// gives the exit status. A --log file that fails stops the run after that step with status 1, said by the tool
// table.
int runStepperTool(ToolContext& context, std::string_view tool, const std::string& label,
                   const std::function<void(const std::string&)>& show, const MakeStepper& make,
                   const std::function<int(const Stepper&)>& finished);

}  // namespace tw
