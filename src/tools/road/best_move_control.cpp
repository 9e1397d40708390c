// The level record scan's scene.
#include "tools/road/best_move_control.h"

#include "tools/road/board_control.h"
#include "tools/road/records.h"

namespace tw::road {

void GenBestMoveData::start() {
  ScanResult scan = scanRecords(engineResources(engine()));
  int cells = 0;
  for (const std::string& line : scan.log) {
    engine().log.write(line);
    cells += line.ends_with("!=b");
  }
  if (UIText* t = message) {
    t->text = "Scanned " + std::to_string(levelCollectionNames().size()) + " collections: " + std::to_string(cells) +
              " cells that are not fixed blanks";
    if (!scan.problems.empty()) t->text += "; " + std::to_string(scan.problems.size()) + " problems (see the log)";
  }
}

}  // namespace tw::road
