// The frame loop.
#include "platform/frame_runner.h"

#include "platform/backend.h"
#include "platform/engine.h"

namespace tw {

long runFrames(Engine& engine, const FrameLoop& loop) {
  long stepped = 0;
  while (!engine.quitRequested && (loop.maxFrames < 0 || engine.frameCount < loop.maxFrames)) {
    if (loop.until && loop.until()) break;
    if (loop.backend) loop.backend->pollEvents(engine);
    else engine.input.beginFrame();
    if (loop.beforeStep) loop.beforeStep();
    if (!loop.fixedStep && loop.backend) engine.deltaTime = loop.backend->frameTime();
    else if (loop.stepSeconds > 0) engine.deltaTime = loop.stepSeconds;
    engine.step();
    if (loop.backend) loop.backend->present(engine);
    ++stepped;
  }
  return stepped;
}

}  // namespace tw
