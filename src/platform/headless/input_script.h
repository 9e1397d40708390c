// Input scripts for headless runs: one command a line, each at a frame number.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"

namespace tw {

struct ScriptCommand {
  enum class Kind { Touch, Mouse, Call, Click, Type, Key, Screenshot, Dump };
  enum class MouseAction { Down, Up, Move };
  long frame = 0;
  int line = 0;  // 1-based line in the script
  Kind kind = Kind::Call;
  TouchPhase phase = TouchPhase::Began;
  MouseAction mouse = MouseAction::Move;
  tw::Key key = tw::Key::Escape;  // Key: pressed and released in the command's frame
  float x = 0, y = 0;
  std::string name;  // operation, object name (Click, Type) or file
  std::string arg;   // operation argument, or the text of Type with each \n turned into a line break; may be empty
};

// Frames beyond this are refused: a run that long would never end in practice.
inline constexpr long kMaxScriptFrame = 1'000'000'000;

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; blank lines and lines starting with '#' are skipped. Frames must not go down from one
// command to the next; the first bad line is the error.
std::variant<std::vector<ScriptCommand>, ScriptError> parseInputScript(const std::string& text);

// The first touch or mouse command whose point lies outside a width x height screen (pixels 0 to width-1 and
// 0 to height-1), as an error naming its line; none when every point is on the screen.
std::optional<ScriptError> findPointOffScreen(const std::vector<ScriptCommand>& commands, int width, int height);

}  // namespace tw
