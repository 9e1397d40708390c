// Registration of the link tools' scenes.
#include "platform/engine.h"
#include "scenes/scenes.h"

namespace tw {

void registerLinkScenes(Engine&) {}

}  // namespace tw
