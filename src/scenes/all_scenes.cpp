// Registration of the game's scenes and the designers' tool scenes.
#include "scenes/scenes.h"

namespace tw {

void registerScenes(Engine& engine) {
  registerGameScenes(engine);
  registerRoadScenes(engine);
  registerLinkScenes(engine);
}

}  // namespace tw
