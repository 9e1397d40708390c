// Runs in a temporary folder, read back and removed.
#include "oracles/run_capture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include "rules/files.h"

namespace tw::test {

namespace fs = std::filesystem;

const std::string& CapturedRun::text(const std::string& name) const {
  // Static, so the reference returned for an unknown name stays valid after the call.
  static const std::string none;
  const auto found = std::find_if(files.begin(), files.end(), [&](const auto& f) { return f.first == name; });
  return found == files.end() ? none : found->second;
}

CapturedRun captureRun(const std::function<std::unique_ptr<Stepper>(const RunSinks&)>& make) {
  std::string folder = (fs::temp_directory_path() / "captured-run-XXXXXX").string();
  // mkdtemp fills in the X's in place, so `folder` is the real path from here on. On failure the
  // result is a default run, its state still Working.
  if (!::mkdtemp(folder.data())) return {};
  CapturedRun captured;
  const std::unique_ptr<Stepper> run = make(
      RunSinks{folder, [&captured](const std::string& line) { captured.log.push_back(line); }});
  captured.state = runToEnd(*run, [&captured](int done, int total) { captured.progress.emplace_back(done, total); });
  captured.report = run->report();
  for (const std::string& name : captured.report.files) {
    // A name the report lists again is skipped once its text has been read. Reading has to finish
    // before the folder is removed.
    if (!captured.text(name).empty()) continue;
    captured.files.emplace_back(name, readWholeFile(folder + "/" + name).text.value_or(""));
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return captured;
}

}  // namespace tw::test
