// The level record scan's scene, running the scan that scan-records runs.
#include "tools/road/best_move_control.h"

#include "rules/road_records.h"
#include "rules/road_runs.h"
#include "tools/road/board_control.h"

namespace tw::road {

void GenBestMoveData::start() {
  int cells = 0;
  Engine& e = engine();
  ScanRecordsRun scan(engineResources(e), RunSinks{e.dataPath, [&e, &cells](const std::string& line) {
                                                     e.log.write(line);
                                                     cells += line.ends_with("!=b");
                                                   }});
  // The whole scan runs when the scene starts.
  runToEnd(scan);
  if (UIText* t = message) {
    t->text = "Scanned " + std::to_string(levelCollectionNames().size()) + " collections: " + std::to_string(cells) +
              " cells that are not fixed blanks";
    const std::vector<std::string>& problems = scan.report().problems;
    if (!problems.empty()) t->text += "; " + std::to_string(problems.size()) + " problems (see the log)";
  }
}

}  // namespace tw::road
