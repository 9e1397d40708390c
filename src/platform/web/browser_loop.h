// The browser's frame loop: the page's animation frames step the one frame runner.
#pragma once
#include <functional>
#include <memory>

namespace tw {

class Backend;
class Engine;

// Takes the engine and backend for the life of the page, steps the first frame at once and then one frame per
// animation frame through stepFrame, with the backend's measured frame time; returns leaving the loop to the
// browser. After the first frame is on the canvas the page's Module.onFirstFrame is called. `afterFrame`, when
// given, runs after every frame stepped.
void runInBrowser(std::unique_ptr<Engine> engine, std::unique_ptr<Backend> backend,
                  std::function<void()> afterFrame = {});

}  // namespace tw
