// The road batch runs as steppers, as their scenes and the command line run them: resources read through a
// loader, output appended to the data folder, every log line handed to the sinks as the run goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/random.h"
#include "rules/road_batch.h"
#include "rules/road_lines.h"
#include "rules/road_raw_paths.h"
#include "rules/stepper.h"

namespace tw::road {

// The raw path generator on an n x n board, one start cell a step: "Start Point:..." logged and the cell's
// roads appended to its file; a last step logs "Done". Progress counts start cells.
class RawPathsRun : public Stepper {
 public:
  RawPathsRun(int n, RunSinks sinks, int maxRoads = kMaxRawRoads);
  // Roads written for the start cell of the last step.
  int fileLines() const { return fileLines_; }

 protected:
  bool advance() override;

 private:
  int n_, maxRoads_;
  int fileLines_ = 0;
};

// The roads of every start cell (as RawPathsRun finds them), one start cell a step, then appended together to
// PipeLineRawLevels.txt taking one road of each start cell in turn while any is left, so that any first lines
// mix all start cells; then "Done".
class PipelineRawRun : public Stepper {
 public:
  PipelineRawRun(int n, RunSinks sinks, int maxRoads = kMaxRawRoads);

 protected:
  bool advance() override;

 private:
  int n_, maxRoads_;
  std::vector<std::string> texts_;
};

// The 6x6 batch converter (any dimension through `options`), appending Levels_NxN_S<s>.txt. The first step
// loads every raw resource (a missing one fails the run before anything is written); each later step converts
// up to `options.threads` resources at once, then logs their skipped lines and appends their records in
// resource order; the last logs "Done!!". Progress counts resources.
class Convert6x6Run : public Stepper {
 public:
  Convert6x6Run(ResourceLoader load, Convert6x6Options options, RunSinks sinks);

 protected:
  bool advance() override;

 private:
  bool load();
  ResourceLoader load_;
  Convert6x6Options options_;
  std::vector<std::pair<int, std::string>> texts_;
  bool loaded_ = false;
};

// The 4x4 batch converter over the first 100 lines of "PipeLineRawLevels", drawing from one stream seeded with
// `seed`: the first step checks the resource (missing, fewer than 100 lines or an empty line among them fails
// the run); then "Level " + k is logged and line k converted, ten lines a step, kept levels numbered by their
// line; the last step appends AutoGenSliderPuzzles_1Blank_ChangeFixed.txt and logs "Done!!".
class Convert4x4Run : public Stepper {
 public:
  Convert4x4Run(ResourceLoader load, std::uint64_t seed, RunSinks sinks);

 protected:
  bool advance() override;

 private:
  ResourceLoader load_;
  Random random_;
  std::string text_;
  std::vector<std::string_view> lines_;
  std::vector<LevelRecord> records_;
  bool loaded_ = false;
};

// The record scan over the 18 collections, one a step: only log lines. A short or missing collection is a
// problem, logged, and the scan goes on. Progress counts collections; `written` counts those scanned.
class ScanRecordsRun : public Stepper {
 public:
  ScanRecordsRun(ResourceLoader load, RunSinks sinks);

 protected:
  bool advance() override;

 private:
  ResourceLoader load_;
  std::vector<std::string> names_;
};

}  // namespace tw::road
