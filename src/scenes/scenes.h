// Registration of every scene by name, and the long-lived objects of the first scene.
#pragma once

namespace tw {

class Engine;

void registerScenes(Engine& engine);
// The settings object and the advertising controller, as the first scene creates them.
void createPersistentObjects(Engine& engine);

// The tool scenes, each file registering its own.
void registerRoadScenes(Engine& engine);
void registerLinkScenes(Engine& engine);

void buildGame3DScene(Engine& engine);
void buildStartScene(Engine& engine);

}  // namespace tw
