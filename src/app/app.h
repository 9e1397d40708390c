// The command line of the trottaway program: play, open a scene, run a tool, show the save record.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/headless/headless_backend.h"

namespace tw {

class Backend;
class Engine;

// What a run draws with: the window and offscreen screenshots. The program that runs tools links no SDL and
// has none; it hands every run that needs one over to the program beside it that has both.
struct Display {
  std::function<std::unique_ptr<Backend>(Engine&)> openWindow;  // throws with a message when no window opens
  ScreenshotWriter screenshots;
  std::function<std::string()> preferredLocale;  // the locale the system prefers, asked where no variable names one
};

// Runs the program as `trottaway` with these arguments; returns the exit status. `display` is null in the
// program without SDL.
int runApp(int argc, char** argv, const Display* display);

}  // namespace tw
