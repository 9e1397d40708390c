// Scene "Start": the start screen with the pack and level panels.
#include "scenes/scenes.h"

#include "platform/engine.h"

namespace tw {

void buildStartScene(Engine& engine) {
  createPersistentObjects(engine);
  GameObject& camObj = engine.createObject("Main Camera");
  camObj.position = {0, 0, -10};
  camObj.addComponent<Camera>();
}

}  // namespace tw
