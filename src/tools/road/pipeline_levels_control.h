// The raw road-path generator's scene: one start cell searched a frame, its roads appended to its file.
#pragma once

#include "platform/engine.h"

namespace tw::road {

class AutoCreatePipeLineLevels : public Component {
 public:
  int Dimension = 6;
  int fileLines = 0;    // roads written for the current start cell
  Ref<UIText> message;  // which start cell is being searched, then "Done" or why the run stopped
  bool done = false;    // the run is over, finished or stopped by a failed write

  void start() override;

 private:
  Task generate();
};

}  // namespace tw::road
