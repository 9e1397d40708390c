// Headless backend and input-script runner.
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/dump.h"
#include "platform/engine.h"

namespace tw {

namespace {

// Has no display to fill and reports the same 1/60 s for each frame. Its poll only resets the
// one-frame input, which leaves the touches, mouse and keys of the frame to whatever runs next,
// such as ScriptRunner::apply.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(ScreenshotWriter screenshots) : screenshots_(std::move(screenshots)) {}

  void pollEvents(Engine& engine) override { engine.input.beginFrame(); }
  void present(Engine&) override {}
  double frameTime() override { return 1.0 / 60.0; }

  bool screenshot(Engine& engine, const std::string& path) override {
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (screenshots_) return screenshots_(engine, path);
    engine.log.write("Cannot write screenshot " + path + ": this run draws no pictures");
    return false;
  }

 private:
  ScreenshotWriter screenshots_;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(ScreenshotWriter screenshots) {
  return std::make_unique<HeadlessBackend>(std::move(screenshots));
}

// Keeps the script to a single touch. Began replaces whatever is in the list with finger 0; a
// later phase changes the first touch in place and keeps its finger. With an empty list, a later
// phase adds the touch itself, already in that phase.
void ScriptRunner::setTouch(Engine& engine, TouchPhase phase, Vec2 pos) {
  auto& touches = engine.input.touches;
  if (phase == TouchPhase::Began || touches.empty()) {
    touches.clear();
    touches.push_back({0, pos, phase});
    return;
  }
  touches[0].position = pos;
  touches[0].phase = phase;
}

void ScriptRunner::apply(Engine& engine, Backend& backend) {
  long frame = engine.frameCount;
  // Releases go before the frame's commands and are carried out even after a script error. A click
  // on a world object in frame 10 leaves an entry for 11, which becomes Ended when the count is
  // 11.
  for (auto it = pendingReleases_.begin(); it != pendingReleases_.end();) {
    if (it->first == frame) {
      setTouch(engine, TouchPhase::Ended, it->second);
      it = pendingReleases_.erase(it);
    } else {
      ++it;
    }
  }
  // The commands are in frame order, so one index is enough. It moves on before the command runs,
  // so none runs twice, and a command whose frame has already passed is stepped over without
  // running. A failure in run sets error_, which ends the loop here and in later frames.
  while (!error_ && next_ < commands_.size() && commands_[next_].frame <= frame) {
    const ScriptCommand& c = commands_[next_++];
    if (c.frame == frame) run(c, engine, backend);
  }
}

void ScriptRunner::run(const ScriptCommand& c, Engine& engine, Backend& backend) {
  using K = ScriptCommand::Kind;
  Input& in = engine.input;
  switch (c.kind) {
    case K::Touch: setTouch(engine, c.phase, {c.x, c.y}); break;
    case K::Mouse:
      in.mousePosition = {c.x, c.y};
      if (c.mouse == ScriptCommand::MouseAction::Down) {
        // Down sets both flags of button 0: mouseDown marks the press for this frame, while
        // mouseHeld stays until an Up command clears it.
        in.mouseDown[0] = in.mouseHeld[0] = true;
      } else if (c.mouse == ScriptCommand::MouseAction::Up) {
        in.mouseUp[0] = true;
        in.mouseHeld[0] = false;
      }
      break;
    case K::Call:
      if (!engine.callOperation(c.name, c.arg))
        fail(c, "scene '" + engine.sceneName() + "' has no operation " + c.name);
      break;
    case K::Click: {
      GameObject* o = engine.find(c.name);
      // The center is sought only for an object that was found, so the two checks below can tell a
      // missing object from one that has no place on the screen.
      auto center = o ? BackendAccess::screenCenterOf(engine, *o) : std::nullopt;
      if (!o) {
        fail(c, "scene '" + engine.sceneName() + "' has no live object " + c.name);
        break;
      }
      if (!center) {
        fail(c, "object " + c.name + " is not on the screen");
        break;
      }
      // A UI object gets its click at once. Another object gets a touch that begins now and ends
      // when the frame count is one higher, through the release list in apply.
      if (BackendAccess::isUI(engine, *o)) {
        BackendAccess::uiClickAt(engine, *center);
      } else {
        setTouch(engine, TouchPhase::Began, *center);
        pendingReleases_.push_back({engine.frameCount + 1, *center});
      }
      break;
    }
    case K::Type: {
      GameObject* o = engine.find(c.name);
      // A missing object and an object without a text field end in the same error.
      UITextField* field = o ? o->getComponent<UITextField>() : nullptr;
      if (!field) {
        fail(c, "scene '" + engine.sceneName() + "' has no text field " + c.name);
        break;
      }
      field->setText(c.arg);
      break;
    }
    case K::Key: in.keysPressed.push_back(c.key); break;
    // The result is dropped, so a failed screenshot does not stop the script, while a failed dump
    // does.
    case K::Screenshot: backend.screenshot(engine, c.name); break;
    case K::Dump:
      if (!writeSceneDump(engine, c.name)) fail(c, "cannot write dump " + c.name);
      break;
  }
}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& message) { error_ = ScriptError{c.line, message}; }

}  // namespace tw
