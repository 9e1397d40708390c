// Whole runs of the road batch tools as their scenes and the command line make them: resources read
// through a loader, output appended to the data folder, log lines and progress handed to the caller.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rules/random.h"
#include "rules/road_batch.h"
#include "rules/road_lines.h"
#include "rules/road_raw_paths.h"

namespace tw::road {

// Where a run writes. `log` gets every debug-log line in order; `progress` is called on the calling thread.
struct RunSinks {
  std::string dataDir;
  std::function<void(const std::string& line)> log;
  std::function<void(int done, int total)> progress;
};

// How a run ended. With `error` set (one line, naming the resource, line or file) the run stopped there.
struct RunReport {
  std::string error;
  std::vector<std::string> files;     // names appended to, in order
  std::vector<std::string> problems;  // lines and levels skipped (also logged)
  int written = 0;                    // raw paths or records appended; collections scanned
};

// Appends each text to its file in the data folder, whole lines at a time; the first failure is the error.
RunReport appendToDataDir(const std::vector<FileAppend>& files, const std::string& dataDir);

// The raw path generator on an n x n board: "Start Point:..." logged and the roads of each start cell
// appended to its file, then "Done".
RunReport generateRawRun(int n, const RunSinks& sinks, int maxRoads = kMaxRawRoads);

// The roads of every start cell (as generateRawRun finds them) appended to PipeLineRawLevels.txt, taking
// one road of each start cell in turn while any is left, so that any first lines mix all start cells.
RunReport pipelineRawRun(int n, const RunSinks& sinks, int maxRoads = kMaxRawRoads);

// The 6x6 batch converter (any dimension through `options`), appending Levels_NxN_S*.txt.
RunReport convert6x6Run(const ResourceLoader& load, const Convert6x6Options& options, const RunSinks& sinks);

// The 4x4 batch converter, appending AutoGenSliderPuzzles_1Blank_ChangeFixed.txt.
RunReport convert4x4Run(const ResourceLoader& load, Random& random, const RunSinks& sinks);

// The record scan over the 18 collections: only log lines; a short or missing collection is a problem.
RunReport scanRecordsRun(const ResourceLoader& load, const RunSinks& sinks);

}  // namespace tw::road
