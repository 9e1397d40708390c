// The one frame loop: the window, headless runs, tests and batch tools step frames through runFrames, the
// browser frame by frame through stepFrame.
#pragma once
#include <functional>

namespace tw {

class Engine;
class Backend;

struct FrameLoop {
  Backend* backend = nullptr;        // window or headless backend; null: the input is left to `beforeStep`
  std::function<void()> beforeStep;  // after the backend's events: an input script's commands, a test's touches
  long maxFrames = -1;               // stop once the engine's frame count reaches this; -1 for no limit
  bool fixedStep = true;             // frames of `stepSeconds`; otherwise the backend's measured frame time
  double stepSeconds = 1.0 / 60.0;   // 0 keeps the engine's deltaTime as it stands (tests set their own)
  std::function<bool()> until;       // stop as soon as this holds, checked before each frame
};

// Keeps a window's frames from starting more often than `fps` a second. A frame the display itself held back
// (a present that waited for vsync) restarts the schedule, so the two never fight; a frame that ran late is
// not made up for by hurrying the ones after it.
class FramePacer {
 public:
  explicit FramePacer(double fps = 60.0);
  double period() const { return period_; }
  // Seconds to wait before the next frame starts, for a frame that ends at `now` (seconds on a steady clock).
  double waitAfterFrame(double now, bool heldByDisplay = false);

 private:
  double period_;
  double next_ = 0;
  bool started_ = false;
};

// Steps one frame, unless the loop stops here (quit asked, frame limit reached or `until` holds): false then.
// A browser calls this once per animation frame; runFrames calls it until it returns false.
bool stepFrame(Engine& engine, const FrameLoop& loop);

// Steps frames until the engine is asked to quit, the frame limit is reached or `until` holds.
// Returns the number of frames stepped.
long runFrames(Engine& engine, const FrameLoop& loop);

}  // namespace tw
