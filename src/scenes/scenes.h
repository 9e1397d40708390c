// Registration of every scene by name, and the long-lived objects of the first scene.
#pragma once

#include "rules/types.h"

namespace tw {

class Engine;
class GameObject;

// Every scene: the game's and the designers'.
void registerScenes(Engine& engine);
// The game's scenes alone, "Start" and "Game3D" (the browser build has no designer scenes).
void registerGameScenes(Engine& engine);
// The settings object and the advertising controller, as the first scene creates them.
void createPersistentObjects(Engine& engine);

// The tool scenes, each file registering its own.
void registerRoadScenes(Engine& engine);
void registerLinkScenes(Engine& engine);

// The orthographic "Main Camera" every scene opens with, looking at the origin, clearing to `background`.
GameObject& createMainCamera(Engine& engine, Color background);

// The message that a save failed, on its own canvas above the scene's: shown by its SaveFailedNotice.
void buildSaveFailedNotice(Engine& engine);

void buildGame3DScene(Engine& engine);
void buildStartScene(Engine& engine);

}  // namespace tw
