// The level record scan's scene.
#include "tools/road/best_move_control.h"

#include "tools/road/board_control.h"
#include "rules/road_runs.h"
#include "rules/road_records.h"

namespace tw::road {

void GenBestMoveData::start() {
  int cells = 0;
  RunSinks sinks;
  sinks.dataDir = engine().dataPath;
  sinks.log = [this, &cells](const std::string& line) {
    engine().log.write(line);
    cells += line.ends_with("!=b");
  };
  RunReport scan = scanRecordsRun(engineResources(engine()), sinks);
  if (UIText* t = message) {
    t->text = "Scanned " + std::to_string(levelCollectionNames().size()) + " collections: " + std::to_string(cells) +
              " cells that are not fixed blanks";
    if (!scan.problems.empty()) t->text += "; " + std::to_string(scan.problems.size()) + " problems (see the log)";
  }
}

}  // namespace tw::road
