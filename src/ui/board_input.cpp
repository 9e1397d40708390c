// The board screens' pointer reading, gesture ownership and hit cells.
#include "ui/board_input.h"

#include <utility>

namespace tw {

namespace {

std::optional<BoardPointer> rawPointer(const Input& in, bool wasHeld, bool wentDown, Vec2 lastMouse) {
  // A touch takes precedence, and the mouse is not looked at while one exists.
  if (in.touchCount() > 0) {
    const Touch& t = in.touches[0];
    BoardPointer p{t.position};
    p.down = t.phase == TouchPhase::Began;
    p.moving = t.phase == TouchPhase::Moved;
    p.up = t.phase == TouchPhase::Ended;
    p.canceled = t.phase == TouchPhase::Canceled;
    return p;
  }
  BoardPointer p{in.mousePosition};
  p.mouse = true;
  p.down = in.mouseDown[0];
  p.up = in.mouseUp[0];
  // A held button counts only if it was also held at the previous read; otherwise there is no
  // pointer this frame.
  if (!p.down && !p.up && !(in.mouseHeld[0] && wasHeld)) return std::nullopt;
  p.moving = !p.down && !p.up && (wentDown || !(lastMouse == in.mousePosition));
  return p;
}

}  // namespace

// The three exchanges run before any return, so the remembered mouse state stays one frame old
// even when no pointer is reported.
std::optional<BoardPointer> BoardInput::read(const Engine& e) {
  const Input& in = e.input;
  const bool wasHeld = std::exchange(mouseWasHeld_, in.mouseHeld[0]);
  const bool wentDown = std::exchange(mouseWentDown_, in.mouseDown[0]);
  const Vec2 last = std::exchange(lastMouse_, in.mousePosition);
  const auto p = rawPointer(in, wasHeld, wentDown, last);
  if (!p) return std::nullopt;
  if (p->down) {
    // Ownership is settled at the press alone, so a drag that later crosses a widget still belongs
    // to the board.
    onWidget_ = e.uiTargetAt(p->pixel) != nullptr;
    seenDown_ = true;
  }
  // Taken before the flags are reset below, so that the release itself still reaches the board.
  const bool boards = seenDown_ && !onWidget_;
  if (p->up || p->canceled) onWidget_ = seenDown_ = false;
  if (!boards) return std::nullopt;
  return p;
}

GameObject* boardObjectAt(const Engine& e, Vec2 pixel, BoardHit how, std::string_view tag) {
  const Vec3 w = e.screenToWorld(pixel);
  if (how == BoardHit::Point) return e.overlapPoint2D({w.x, w.y}, tag);
  const auto hit = e.raycast2D({w.x, w.y}, {0, -1}, 1e9f, tag);
  return hit ? hit->object : nullptr;
}

std::optional<int> boardCellOf(const Grid& grid, const GameObject* object) {
  if (!object) return std::nullopt;
  // Uses the object's own position, not the pixel touched, so a ray that hits further down yields
  // the cell of the object it met.
  const int cell = grid.cellAt(object->position);
  if (cell < 0) return std::nullopt;
  return cell;
}

}  // namespace tw
