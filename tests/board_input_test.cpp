// The board screens' one pointer reading: which frames of a gesture a board sees, from touches and from the
// mouse.
#include "ui/board_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"

namespace tw {
namespace {

// One frame of input: touch 0 in a phase, or the primary mouse button (held, went down, went up).
struct Frame {
  enum class Source { None, Touch, Mouse } source = Source::None;
  TouchPhase phase = TouchPhase::Began;
  bool held = false, down = false, up = false;
  bool onWidget = false;  // at the widget's centre, else on the board
  Vec2 nudge{};
};
Frame touch(TouchPhase p, bool widget = false) { return {Frame::Source::Touch, p, false, false, false, widget}; }
Frame mouse(bool held, bool down, bool up, Vec2 nudge = {}) {
  return {Frame::Source::Mouse, TouchPhase::Began, held, down, up, false, nudge};
}
Frame none() { return {}; }

// What the board saw of one frame: "-" nothing, else the flags set ("d" down, "m" moving, "u" up, "c" cancelled,
// "s" a pointer with none of them).
std::string seen(const std::optional<BoardPointer>& p) {
  if (!p) return "-";
  std::string s = std::string(p->down ? "d" : "") + (p->moving ? "m" : "") + (p->up ? "u" : "") +
                  (p->canceled ? "c" : "");
  return s.empty() ? "s" : s;
}

struct BoardInputTest : ::testing::Test {
  test::EngineHarness h;
  void SetUp() override {
    h.open("Game3D");
    h.frames(1);
  }
  std::string play(const std::vector<Frame>& frames) {
    Engine& e = *h.engine;
    const Vec2 widget = e.screenRectOf(*e.find("HintButton")).center();
    const Vec2 board{static_cast<float>(e.screenWidth) / 2, static_cast<float>(e.screenHeight) / 2};
    BoardInput input;
    std::string out;
    for (const Frame& f : frames) {
      e.input = Input{};
      const Vec2 at = (f.onWidget ? widget : board) + f.nudge;
      if (f.source == Frame::Source::Touch) e.input.touches = {{0, at, f.phase}};
      if (f.source == Frame::Source::Mouse) {
        e.input.mousePosition = at;
        e.input.mouseHeld[0] = f.held;
        e.input.mouseDown[0] = f.down;
        e.input.mouseUp[0] = f.up;
      }
      out += (out.empty() ? "" : " ") + seen(input.read(e));
    }
    return out;
  }
};

TEST_F(BoardInputTest, ABoardSeesOnlyTheGesturesThatBeganOnIt) {
  using P = TouchPhase;
  struct Case {
    const char* what;
    std::vector<Frame> frames;
    const char* seen;
  } cases[] = {
      {"a drag on the board", {touch(P::Began), touch(P::Moved), touch(P::Stationary), touch(P::Ended)}, "d m s u"},
      {"a gesture that began on a button, release included, then the next on the board",
       {touch(P::Began, true), touch(P::Moved), touch(P::Ended), none(), touch(P::Began), touch(P::Ended)},
       "- - - - d u"},
      {"a gesture whose press came before the board", {touch(P::Moved), touch(P::Ended), touch(P::Began)}, "- - d"},
      {"a cancelled touch ends the gesture", {touch(P::Began), touch(P::Canceled), touch(P::Moved)}, "d c -"},
      {"the mouse: the frame after the press moves, holding still does not, moving does",
       {mouse(true, true, false), mouse(true, false, false), mouse(true, false, false),
        mouse(true, false, false, {3, 0}), mouse(false, false, true, {3, 0}), mouse(false, false, false)},
       "d m s m u -"},
      {"a click within one frame", {mouse(false, true, true), mouse(false, false, false)}, "du -"},
  };
  for (const Case& c : cases) EXPECT_EQ(play(c.frames), c.seen) << c.what;
}

}  // namespace
}  // namespace tw
