// The paged level selector.
#include "menus/select_level.h"

#include <string>

#include "platform/engine.h"
#include "settings/settings.h"

namespace tw {

// Numbers the page's labels upward from currentStartLevel and sets the arrows. StartLevel adds the
// same base to a tapped slot, so slot 4 on a page starting at 31 selects level 35.
void SelectLevel::showLevels() {
  for (int i = 0; i < kSlots; ++i)
    if (GameObject* label = engine().find("Text" + std::to_string(i)))
      if (auto* t = label->getComponent<UIText>()) t->text = std::to_string(i + currentStartLevel);
  bool first = currentPage == 1;
  if (LevelLeft) LevelLeft->setActive(!first);
  if (LevelRight) LevelRight->setActive(first || currentPage < totalPages);
}

void SelectLevel::StartLevel(int32_t levelnumber) {
  if (Settings* s = Settings::control.get()) s->SelectedLevel = levelnumber + currentStartLevel;
  engine().loadScene("Game3D");
}

}  // namespace tw
