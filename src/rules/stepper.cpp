// The step loop, the logging and the appends every batch run shares.
#include "rules/stepper.h"

#include <algorithm>

#include "rules/files.h"

namespace tw {

StepResult Stepper::step() {
  if (state_ != StepResult::Working) return state_;
  const bool over = advance();
  // advance() may have called fail(), so its return value counts only while the state is still
  // Working; otherwise Done would overwrite Failed.
  if (state_ == StepResult::Working && over) state_ = StepResult::Done;
  return state_;
}

void Stepper::log(const std::string& line) {
  if (sinks_.log) sinks_.log(line);
}

void Stepper::fail(const std::string& line) {
  report_.error = line;
  state_ = StepResult::Failed;
  log(line);
}

bool Stepper::append(const std::string& name, std::string_view text, int records) {
  // Empty text leaves the report untouched, even `records`, and text.back() below needs at least
  // one character.
  if (text.empty()) return true;
  if (sinks_.dryRun) {
    auto known = std::find_if(report_.wouldAppend.begin(), report_.wouldAppend.end(),
                              [&name](const auto& file) { return file.first == name; });
    // Inserting at end() keeps first-append order and returns the new entry, so the size is added
    // to it either way.
    if (known == report_.wouldAppend.end()) known = report_.wouldAppend.insert(known, {name, 0});
    known->second += text.size() + (text.back() == '\n' ? 0 : 1);  // the line feed the append would add
    report_.files.push_back(name);
    report_.written += records;
    return true;
  }
  const FileResult result = appendText(sinks_.dataDir + "/" + name, text);
  if (!result) {
    // `name` joins report_.files only after a successful write, so the note lists earlier appends
    // alone.
    fail(result.error + appendedNote(report_.files));
    return false;
  }
  report_.files.push_back(name);
  report_.written += records;
  return true;
}

StepResult runToEnd(Stepper& run, const std::function<void(int, int)>& progress) {
  while (run.step() == StepResult::Working) {
    if (progress) progress(run.done(), run.total());
  }
  // The loop exits before reporting the step that ended the run, so that step is reported here,
  // failed or not.
  if (progress) progress(run.done(), run.total());
  return run.state();
}

std::string appendedNote(const std::vector<std::string>& files) {
  if (files.empty()) return "; no file was appended to";
  std::string note = "; already appended to ";
  // A file appended to twice is named twice.
  for (std::size_t i = 0; i < files.size(); ++i) note += (i ? ", " : "") + files[i];
  return note;
}

}  // namespace tw
