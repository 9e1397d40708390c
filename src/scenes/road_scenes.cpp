// Registration of the road tools' scenes.
#include "platform/engine.h"
#include "scenes/scenes.h"

namespace tw {

void registerRoadScenes(Engine&) {}

}  // namespace tw
