// The board screens' pointer reading and gesture ownership.
#include "ui/board_input.h"

#include <algorithm>
#include <utility>

namespace tw {

std::optional<BoardPointer> BoardInput::readTouch(const Engine& e) {
  const std::vector<Touch>& touches = e.input.touches;
  if (!finger_) {
    // A new gesture: the first finger that touches down now. It is the board's unless it landed on a widget.
    const auto began = std::find_if(touches.begin(), touches.end(),
                                    [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (began == touches.end()) return std::nullopt;
    finger_ = began->fingerId;
    fingerOnWidget_ = e.uiTargetAt(began->position) != nullptr;
  }
  const auto it = std::find_if(touches.begin(), touches.end(),
                               [this](const Touch& t) { return t.fingerId == *finger_; });
  BoardPointer p{it != touches.end() ? it->position : Vec2{}};
  if (it == touches.end()) {
    p.canceled = true;  // the finger is gone without an end: the gesture ends here
  } else {
    p.down = it->phase == TouchPhase::Began;
    p.moving = it->phase == TouchPhase::Moved;
    p.up = it->phase == TouchPhase::Ended;
    p.canceled = it->phase == TouchPhase::Canceled;
  }
  const bool boards = !fingerOnWidget_;
  if (p.up || p.canceled) {
    finger_.reset();
    fingerOnWidget_ = false;
  }
  if (!boards || it == touches.end()) return std::nullopt;
  return p;
}

std::optional<BoardPointer> BoardInput::readMouse(const Engine& e) {
  const Input& in = e.input;
  const bool wasHeld = std::exchange(mouseWasHeld_, in.mouseHeld[0]);
  const bool wentDown = std::exchange(mouseWentDown_, in.mouseDown[0]);
  const Vec2 last = std::exchange(lastMouse_, in.mousePosition);
  BoardPointer p{in.mousePosition};
  p.mouse = true;
  p.down = in.mouseDown[0];
  p.up = in.mouseUp[0];
  if (!p.down && !p.up && !(in.mouseHeld[0] && wasHeld)) return std::nullopt;
  p.moving = !p.down && !p.up && (wentDown || !(last == in.mousePosition));
  if (p.down) {
    mouseOnWidget_ = e.uiTargetAt(p.pixel) != nullptr;
    mouseSeenDown_ = true;
  }
  const bool boards = mouseSeenDown_ && !mouseOnWidget_;
  if (p.up) mouseOnWidget_ = mouseSeenDown_ = false;
  if (!boards) return std::nullopt;
  return p;
}

std::optional<BoardPointer> BoardInput::read(const Engine& e) {
  // The mouse is followed even while fingers touch, so its held state stays in step from frame to frame.
  std::optional<BoardPointer> mouse = readMouse(e);
  if (finger_ || !e.input.touches.empty()) return readTouch(e);
  return mouse;
}

}  // namespace tw
