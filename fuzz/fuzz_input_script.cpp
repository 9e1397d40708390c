// Headless input scripts: every command a line, at a frame number. What parses is written back one command a
// line and must parse to the same commands; the points are checked against a screen as the program does.
#include <charconv>
#include <cmath>
#include <cstring>
#include <variant>

#include "fuzz_support.h"
#include "platform/headless/input_script.h"

namespace {

using Kind = tw::ScriptCommand::Kind;

std::string number(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Backslashes doubled and line breaks as backslash-n: the escapes the parser reads in a typed text.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// One command as a script line, with single spaces between its words.
std::string written(const tw::ScriptCommand& c) {
  static const char* const phases[] = {"began", "moved", "stationary", "ended", "cancelled"};
  static const char* const actions[] = {"down", "up", "move"};
  std::string at = "at " + std::to_string(c.frame) + " ";
  switch (c.kind) {
    case Kind::Touch: return at + "touch " + phases[static_cast<int>(c.phase)] + " " + number(c.x) + " " + number(c.y);
    case Kind::Mouse: return at + "mouse " + actions[static_cast<int>(c.mouse)] + " " + number(c.x) + " " + number(c.y);
    case Kind::Call: return at + "call " + c.name + (c.arg.empty() ? "" : " " + c.arg);
    case Kind::Click: return at + "click " + c.name;
    case Kind::Type: return at + "type " + c.name + " " + escaped(c.arg);
    case Kind::Screenshot: return at + "screenshot " + c.name;
    case Kind::Dump: return at + "dump " + c.name;
  }
  return {};
}

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

bool sameCommand(const tw::ScriptCommand& a, const tw::ScriptCommand& b) {
  if (a.frame != b.frame || a.kind != b.kind || a.name != b.name) return false;
  switch (a.kind) {
    case Kind::Touch: return a.phase == b.phase && sameFloat(a.x, b.x) && sameFloat(a.y, b.y);
    case Kind::Mouse: return a.mouse == b.mouse && sameFloat(a.x, b.x) && sameFloat(a.y, b.y);
    default: return a.arg == b.arg;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  const long lines = fuzz::lineCount(text);
  auto parsed = tw::parseInputScript(text);
  if (auto* err = std::get_if<tw::ScriptError>(&parsed)) {
    fuzz::require(err->line >= 1 && err->line <= lines, "an error names a line of the script", text);
    fuzz::require(!err->message.empty(), "an error says what is wrong", text);
    return 0;
  }
  const auto& commands = std::get<std::vector<tw::ScriptCommand>>(parsed);
  long frame = 0;
  int line = 0;
  std::string again;
  for (const tw::ScriptCommand& c : commands) {
    fuzz::require(c.line > line && c.line <= lines, "commands come from their lines in order", text);
    fuzz::require(c.frame >= frame && c.frame <= tw::kMaxScriptFrame, "frames do not go back", text);
    fuzz::require(c.kind == Kind::Touch || c.kind == Kind::Mouse || !c.name.empty(), "a command names what it is for",
                  text);
    frame = c.frame;
    line = c.line;
    again += written(c) + "\n";
  }

  auto reread = tw::parseInputScript(again);
  auto* back = std::get_if<std::vector<tw::ScriptCommand>>(&reread);
  fuzz::require(back != nullptr, "the commands written back parse", again);
  fuzz::require(back->size() == commands.size(), "the commands written back are as many", again);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    fuzz::require(sameCommand((*back)[i], commands[i]), "a command written back parses to itself",
                  written(commands[i]));
    fuzz::require((*back)[i].line == static_cast<int>(i) + 1, "one command a line", again);
  }

  // Points on a 540x1080 screen: the first one off it is the error, naming its line.
  const tw::ScriptCommand* off = nullptr;
  for (const tw::ScriptCommand& c : commands)
    if (!off && (c.kind == Kind::Touch || c.kind == Kind::Mouse) && !(c.x >= 0 && c.y >= 0 && c.x < 540 && c.y < 1080))
      off = &c;
  auto found = tw::findPointOffScreen(commands, 540, 1080);
  fuzz::require(found.has_value() == (off != nullptr), "a point off the screen is found, and only then", text);
  if (off) fuzz::require(found->line == off->line && !found->message.empty(), "the first point off it is named", text);
  return 0;
}
