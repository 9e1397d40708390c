// Headless input scripts: every command a line, at a frame number.
#include <variant>

#include "fuzz_support.h"
#include "platform/headless/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::text(data, size));
  const long lines = fuzz::lineCount(text);
  auto parsed = tw::parseInputScript(text);
  if (auto* err = std::get_if<tw::ScriptError>(&parsed)) {
    fuzz::require(err->line >= 1 && err->line <= lines, "an error names a line of the script", text);
    fuzz::require(!err->message.empty(), "an error says what is wrong", text);
    return 0;
  }
  long frame = 0;
  int line = 0;
  for (const tw::ScriptCommand& c : std::get<std::vector<tw::ScriptCommand>>(parsed)) {
    fuzz::require(c.line > line && c.line <= lines, "commands come from their lines in order", text);
    fuzz::require(c.frame >= frame && c.frame <= tw::kMaxScriptFrame, "frames do not go back", text);
    frame = c.frame;
    line = c.line;
  }
  return 0;
}
