// One way from the pointer to a board: this frame's pointer read as a touch, and the rule for when a gesture
// belongs to a widget or an advert rather than the board. The board's grid, not a collider, finds its cell.
#pragma once
#include <optional>

#include "platform/engine.h"

namespace tw {

// The pointer of one frame as a board sees it, in screen pixels.
struct BoardPointer {
  Vec2 pixel;
  bool down = false;  // touch 0 began, or the primary mouse button went down, this frame
  bool moving =
      false;        // touch 0 moved, or the held button moved since the last frame (the frame after its press counts)
  bool up = false;  // touch 0 ended, or the button went up, this frame
  bool canceled = false;  // touch 0 was cancelled
  bool mouse = false;     // read from the mouse, not from a touch
};

// Follows one gesture at a time for one board screen: the mouse's primary button, or one finger, followed by
// its id from the touch that began it to its release. Other fingers are never the board's: a second finger
// neither moves nor ends the first one's drag, and a tap of it on a button is the button's (the engine's).
class BoardInput {
 public:
  // This frame's pointer, or nothing when there is none or the gesture is not the board's. A gesture is
  // the board's unless it began on a widget that takes touches (advert views are such widgets; the engine
  // hides their gestures anyway) or began before this board saw it; it stays so up to and including its
  // release. Read once every frame, also while the board takes no input, so no press is missed.
  std::optional<BoardPointer> read(const Engine& e);
  // The gesture under way began on a widget.
  bool onWidget() const { return finger_ ? fingerOnWidget_ : mouseOnWidget_; }

 private:
  std::optional<BoardPointer> readTouch(const Engine& e);
  std::optional<BoardPointer> readMouse(const Engine& e);
  std::optional<int> finger_;  // the finger whose gesture this board follows
  bool fingerOnWidget_ = false;
  bool mouseOnWidget_ = false;
  bool mouseSeenDown_ = false;
  Vec2 lastMouse_;
  bool mouseWasHeld_ = false;
  bool mouseWentDown_ = false;
};

}  // namespace tw
