// The headless backend: no window, fixed frame time, screenshots through a writer it is given; and the
// runner that feeds an input script into the engine frame by frame.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/input_script.h"

namespace tw {

// Draws the current scene into a PNG file; false with a log line when it cannot.
using ScreenshotWriter = std::function<bool(Engine&, const std::string&)>;

// A headless backend whose screenshots go through `screenshots` (none given: every screenshot fails).
std::unique_ptr<Backend> makeHeadlessBackend(ScreenshotWriter screenshots = {});

class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
  // Runs the commands of the engine's current frame, in order, after the backend's events. A command that
  // names an operation, object or text field the scene does not have, or a dump that cannot be written, is
  // the script's error: the commands after it do not run.
  void apply(Engine& engine, Backend& backend);
  long lastFrame() const { return commands_.empty() ? -1 : commands_.back().frame; }
  const std::optional<ScriptError>& error() const { return error_; }

 private:
  void run(const ScriptCommand& c, Engine& engine, Backend& backend);
  void setTouch(Engine& engine, TouchPhase phase, Vec2 pos);
  void fail(const ScriptCommand& c, const std::string& message);
  std::vector<ScriptCommand> commands_;
  std::size_t next_ = 0;
  std::vector<std::pair<long, Vec2>> pendingReleases_;  // world clicks end one frame after they begin
  std::optional<ScriptError> error_;
};

}  // namespace tw
