// Input scripts for headless runs: one command a line, each at a frame number.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/input.h"

namespace tw {

struct ScriptCommand {
  enum class Kind { Touch, Mouse, Call, Click, Screenshot, Dump };
  enum class MouseAction { Down, Up, Move };
  long frame = 0;
  int line = 0;  // 1-based line in the script
  Kind kind = Kind::Call;
  TouchPhase phase = TouchPhase::Began;
  MouseAction mouse = MouseAction::Move;
  float x = 0, y = 0;
  std::string name;  // operation, object name or file
  std::string arg;   // operation argument, may be empty
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script; blank lines and lines starting with '#' are skipped.
std::variant<std::vector<ScriptCommand>, ScriptError> parseInputScript(const std::string& text);

}  // namespace tw
