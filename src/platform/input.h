// Pointer input of one frame: touches with phases, and mouse buttons.
#pragma once
#include <vector>

#include "platform/types.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
};

struct Input {
  std::vector<Touch> touches;
  Vec2 mousePosition;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};  // went down in this frame
  bool mouseUp[3] = {false, false, false};    // went up in this frame

  int touchCount() const { return static_cast<int>(touches.size()); }
  // Clears the one-frame flags and drops touches that ended, ready for the next frame's events.
  void beginFrame();
};

}  // namespace tw
