// Batch runs cut into bounded steps: a scene spreads one over its frames, a tool runs it to the end, and
// both get the same files, the same log lines and the same outcome.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// Where a run writes: files in the data folder, every debug-log line in order.
struct RunSinks {
  std::string dataDir;
  std::function<void(const std::string& line)> log;
  bool dryRun = false;  // appends only counted in the report: nothing is written
};

// How far a run got, and how it ended.
struct RunReport {
  std::string error;                  // set when the run failed: the last line it logged
  std::vector<std::string> files;     // files appended to, in order
  std::vector<std::string> problems;  // lines, levels or collections skipped (each logged too)
  int written = 0;                    // raw paths or records appended; collections scanned
  // A dry run's appends: each file once, in order, with the bytes that would have been appended to it.
  std::vector<std::pair<std::string, std::size_t>> wouldAppend;
};

enum class StepResult { Working, Done, Failed };

// One batch run. Each step does a bounded piece of the work and logs what it did; a failure (a resource that
// cannot be read, a write that does not land) logs one line and ends the run, and nothing after it is done.
class Stepper {
 public:
  explicit Stepper(RunSinks sinks) : sinks_(std::move(sinks)) {}
  virtual ~Stepper() = default;
  Stepper(const Stepper&) = delete;
  Stepper& operator=(const Stepper&) = delete;

  // Does the next piece of work; once the run is over it does nothing and says how it ended.
  StepResult step();
  StepResult state() const { return state_; }
  bool finished() const { return state_ != StepResult::Working; }
  // Progress in the run's own units (start cells, resources, levels, collections): done of total.
  int done() const { return done_; }
  int total() const { return total_; }
  const RunReport& report() const { return report_; }

 protected:
  // One piece of work; true when the run has nothing left to do.
  virtual bool advance() = 0;

  void log(const std::string& line);
  // Logs `line` and ends the run with it as the error.
  void fail(const std::string& line);
  // Appends `text` (whole lines) to `name` in the data folder, counting `records` as written. When the write
  // fails the file keeps what it held, and the run fails with a line naming the file and every file the run
  // had already appended to.
  bool append(const std::string& name, std::string_view text, int records);

  RunSinks sinks_;
  RunReport report_;
  int done_ = 0;
  int total_ = 0;

 private:
  StepResult state_ = StepResult::Working;
};

// Steps `run` until it is over, calling `progress(done, total)` after every step.
StepResult runToEnd(Stepper& run, const std::function<void(int done, int total)>& progress = {});

// "; no file was appended to" or "; already appended to A, B", for the line of a run stopped part-way.
std::string appendedNote(const std::vector<std::string>& files);

}  // namespace tw
