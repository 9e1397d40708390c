// Input of one frame: touches with phases, mouse buttons, keys and typed text.
#pragma once
#include <string>
#include <vector>

#include "rules/types.h"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
};

// Keys that edit text or leave a field, the back key (Escape, a phone's back button), the fullscreen key and
// the board's keys (arrows, R, Page Up and Page Down); typed characters arrive as text.
enum class Key { Backspace, Return, Escape, Tab, F11, Left, Right, Up, Down, R, PageUp, PageDown };

struct Input {
  std::vector<Touch> touches;
  Vec2 mousePosition;
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};  // went down in this frame
  bool mouseUp[3] = {false, false, false};    // went up in this frame
  std::string textTyped;                      // UTF-8 text typed in this frame
  std::vector<Key> keysPressed;               // in the order pressed, this frame

  int touchCount() const { return static_cast<int>(touches.size()); }
  // Clears the one-frame flags, keys and text, and drops touches that ended, ready for the next frame's events.
  void beginFrame();
};

}  // namespace tw
