// The batch road converters' scenes: `Go` converts whole raw resources with the batch runs the tool
// fronts use, and the last level written stays on hand for the board, hint and replay buttons.
#pragma once

#include <string>

#include "rules/road_runs.h"
#include "tools/road/board_control.h"

namespace tw::road {

// What the two batch converters' scenes share.
class BatchConverterControl : public RoadBoardControl {
 public:
  // Adds 1 to PipeLevel and opens the interactive converter.
  void Next();
  // Kept for the designer's button; it does nothing.
  void ResetData() {}
  // The last line shown after a run: what was written, or why nothing was.
  std::string lastRunSummary;

 protected:
  // Runs the batch to its end, shows how it ended and keeps the last record written for the board buttons.
  void runBatch(Stepper& run);
  void takeLastRecord(const std::string& file);
};

// The 6x6 converter over "RawLevels_6x6_S0" ... "RawLevels_6x6_S35".
class AutoTransferRawToLevel : public BatchConverterControl {
 public:
  int threads = 0;  // resources converted at once; 0 for one per processor (the output is the same)
  void Go();

 protected:
  int stepWidth() const override { return Dimension; }
};

// The 4x4 converter over the first 100 lines of "PipeLineRawLevels", fixing blanks as well.
class AutoTransferRawToLevel_ChangeFixed : public BatchConverterControl {
 public:
  void Go();
  // The board of the last level, always on a 4x4 grid.
  void CreateLevel();

 protected:
  int stepWidth() const override { return 4; }
};

}  // namespace tw::road
