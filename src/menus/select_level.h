// A paged selector of 30 levels: writes the page's level numbers into the labels Text0 ... Text29, shows the
// page arrows, and starts a level by its slot on the page.
#pragma once
#include <cstdint>

#include "platform/engine.h"

namespace tw {

class SelectLevel : public Component {
 public:
  int32_t currentStartLevel = 1;  // level number of the page's first slot
  int32_t currentPage = 1;        // from 1
  int32_t totalPages = 4;
  Ref<GameObject> LevelLeft;   // arrow to the previous page
  Ref<GameObject> LevelRight;  // arrow to the next page

  static constexpr int kSlots = 30;

  void start() override { totalPages = 4; }
  void showLevels();
  // Selects level `levelnumber` + currentStartLevel (a slot from 0 to 29) and loads the play scene at once.
  void StartLevel(int32_t levelnumber);
};

}  // namespace tw
