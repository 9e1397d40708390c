// A batch run stepped to its end in a fresh temporary data folder, with what it appended and logged, for
// tests and benchmarks that look at a run's output without keeping its files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rules/stepper.h"

namespace tw::test {

struct CapturedRun {
  StepResult state = StepResult::Working;
  RunReport report;
  std::vector<std::pair<std::string, std::string>> files;  // name and whole text, in the order first appended
  std::vector<std::string> log;
  std::vector<std::pair<int, int>> progress;               // done and total after each step
  const std::string& text(const std::string& name) const;  // empty when the run wrote no such file
};

// Makes the run with sinks into the temporary folder and steps it to its end; the folder is removed after.
CapturedRun captureRun(const std::function<std::unique_ptr<Stepper>(const RunSinks&)>& make);

}  // namespace tw::test
