// The interface that the SDL window and the headless runner implement for the app's frame loop.
#pragma once
#include <string>

namespace tw {

class Engine;

class Backend {
 public:
  virtual ~Backend() = default;
  // Reads this frame's events into the engine's input and screen size; sets quitRequested on a close.
  virtual void pollEvents(Engine& engine) = 0;
  // Shows the frame (the window draws; headless does nothing).
  virtual void present(Engine& engine) = 0;
  // Writes a PNG of the current state; false with a log line when it cannot.
  virtual bool screenshot(Engine& engine, const std::string& path) = 0;
  // Seconds the last frame took.
  virtual double frameTime() = 0;
  // Blocks until an event arrives or `seconds` have passed (infinity: until an event), leaving the event for
  // pollEvents. A backend with no events of its own returns at once.
  virtual void waitForEvent(double seconds) { (void)seconds; }
};

}  // namespace tw
