// The frame loop.
#include "platform/frame_runner.h"

#include "platform/backend.h"
#include "platform/engine.h"

namespace tw {

// A rate outside the open range 0 to 10000, NaN included, falls back to 60 frames a second; 50
// gives a period of 0.02 s.
FramePacer::FramePacer(double fps) : period_(fps > 0 && fps < 10000 ? 1.0 / fps : 1.0 / 60.0) {}

double FramePacer::waitAfterFrame(double now, bool heldByDisplay) {
  if (!started_ || heldByDisplay) {
    started_ = true;
    next_ = now;
    return 0.0;
  }
  // The deadline moves by one period, not from now. With a period of 0.02 and a deadline of 1.00,
  // a frame ending at 1.005 waits 0.015 for 1.02; one ending at 1.03 waits 0 and the deadline
  // stays 1.02.
  next_ += period_;
  if (next_ > now) return next_ - now;
  // Late: start at once; more than a frame behind, the schedule starts afresh from now.
  if (now - next_ > period_) next_ = now;
  return 0.0;
}

double secondsStill(const Engine& engine, const FrameLoop& loop) {
  if (!loop.waitWhenStill || !loop.backend || (loop.busy && loop.busy())) return 0;
  return BackendAccess::secondsUntilFrameWanted(engine);
}

bool stepFrame(Engine& engine, const FrameLoop& loop) {
  // The limit is compared with the engine's own count, so frames stepped before this loop count
  // too; 0 stops before the first frame.
  if (engine.quitRequested || (loop.maxFrames >= 0 && engine.frameCount >= loop.maxFrames)) return false;
  if (loop.until && loop.until()) return false;
  // The wait comes before the poll, so input that ends it is read for this same frame.
  if (double still = secondsStill(engine, loop); still > 0) loop.backend->waitForEvent(still);
  if (loop.backend) loop.backend->pollEvents(engine);
  else engine.input.beginFrame();
  if (loop.beforeStep) loop.beforeStep();
  if (!loop.fixedStep && loop.backend) engine.deltaTime = loop.backend->frameTime();
  else if (loop.stepSeconds > 0) engine.deltaTime = loop.stepSeconds;
  engine.step();
  if (loop.backend) loop.backend->present(engine);
  return true;
}

long runFrames(Engine& engine, const FrameLoop& loop) {
  long stepped = 0;
  while (stepFrame(engine, loop)) ++stepped;
  return stepped;
}

}  // namespace tw
