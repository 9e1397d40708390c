// Parser of headless input scripts.
#include "platform/headless/input_script.h"

#include <charconv>
#include <cstdio>
#include <sstream>

#include "rules/text_lines.h"

namespace tw {

namespace {

// A frame number from 0 to kMaxScriptFrame; the error text otherwise.
std::string parseFrame(const std::string& s, long& out) {
  // On overflow from_chars leaves the output unchanged but still moves its pointer past all the
  // digits, which is how the next checks tell a number that is too large from text that is no
  // number.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  bool digitsOnly = r.ptr == s.data() + s.size() && !s.empty() && s[0] != '-';
  // 1000000001 parses and exceeds the limit, and a number too long for a long reports
  // result_out_of_range; both get the message about size.
  if (digitsOnly && (r.ec == std::errc::result_out_of_range || (r.ec == std::errc() && out > kMaxScriptFrame)))
    return "frame number " + echoed(s) + " is too large (at most " + std::to_string(kMaxScriptFrame) + ")";
  // Catches the rest: an empty word, -5, and 12x, where parsing stops before the x.
  if (r.ec != std::errc() || !digitsOnly || out < 0) return "bad frame number '" + echoed(s) + "'";
  return {};
}

// Each backslash-n becomes a line break and each double backslash one backslash; other text is kept.
std::string unescapeText(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Pairs are read from left to right, so two backslashes followed by n give one backslash and
    // the letter n, not a line break. A lone backslash at the end has no partner and is kept.
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == '\\')) {
      out += s[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool parseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole word must be used up, so 1.5px is refused; from_chars also takes no leading plus
  // sign.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// What separates words: the blanks a stream's >> skips, so words and the rest of a line split alike.
constexpr const char* kBlanks = " \t\n\v\f\r";

// The rest of the line after `n` words, with surrounding blanks removed.
std::string restAfter(const std::string& line, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) {
    // Each round skips the blanks before a word and then the word itself. Running out of line in
    // either step means that nothing follows the n words.
    pos = line.find_first_not_of(kBlanks, pos);
    if (pos == std::string::npos) return {};
    pos = line.find_first_of(kBlanks, pos);
    if (pos == std::string::npos) return {};
  }
  // For "at 5 click  Big Button " and n = 3, pos is just after click, and the result is "Big
  // Button" with its inner blank kept.
  std::size_t b = line.find_first_not_of(kBlanks, pos);
  if (b == std::string::npos) return {};
  std::size_t e = line.find_last_not_of(kBlanks);
  return line.substr(b, e - b + 1);
}

// Fills the command and returns an empty string, or returns the error text, in which case the
// command may be half filled and must be dropped. The words serve the fixed fields; names and
// texts that may hold blanks are cut from the line itself by restAfter.
std::string parseLine(const std::string& line, ScriptCommand& c) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  // Three words are needed before w[1] and w[2] may be read.
  if (w.size() < 3 || w[0] != "at") return "expected 'at FRAME COMMAND ...'";
  if (std::string err = parseFrame(w[1], c.frame); !err.empty()) return err;
  const std::string& cmd = w[2];
  if (cmd == "touch" || cmd == "mouse") {
    if (w.size() != 6) return cmd + " needs an action and X Y";
    // The position is checked before the action word, so a line with both wrong reports the
    // position.
    if (!parseFloat(w[4], c.x) || !parseFloat(w[5], c.y)) return "bad position '" + w[4] + " " + w[5] + "'";
    if (cmd == "touch") {
      c.kind = ScriptCommand::Kind::Touch;
      static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                  {"moved", TouchPhase::Moved},
                                                                  {"stationary", TouchPhase::Stationary},
                                                                  {"ended", TouchPhase::Ended},
                                                                  {"cancelled", TouchPhase::Canceled}};
      for (auto& [n, p] : phases)
        if (w[3] == n) {
          c.phase = p;
          return {};
        }
      return "unknown touch phase '" + w[3] + "'";
    }
    c.kind = ScriptCommand::Kind::Mouse;
    if (w[3] == "down") c.mouse = ScriptCommand::MouseAction::Down;
    else if (w[3] == "up") c.mouse = ScriptCommand::MouseAction::Up;
    else if (w[3] == "move") c.mouse = ScriptCommand::MouseAction::Move;
    else return "unknown mouse action '" + w[3] + "'";
    return {};
  }
  if (cmd == "call") {
    if (w.size() < 4 || w.size() > 5) return "call needs an operation and at most one argument";
    c.kind = ScriptCommand::Kind::Call;
    c.name = w[3];
    // The argument is one word, since the line was split at blanks; without it the argument stays
    // empty.
    if (w.size() == 5) c.arg = w[4];
    return {};
  }
  if (cmd == "key") {
    // AC_Back is a phone's back button, which the window backend delivers as Escape.
    static const std::pair<const char*, Key> keys[] = {{"Escape", Key::Escape},
                                                       {"AC_Back", Key::Escape},
                                                       {"F11", Key::F11},
                                                       {"Return", Key::Return},
                                                       {"Backspace", Key::Backspace},
                                                       {"Tab", Key::Tab},
                                                       {"Left", Key::Left},
                                                       {"Right", Key::Right},
                                                       {"Up", Key::Up},
                                                       {"Down", Key::Down},
                                                       {"R", Key::R},
                                                       {"PageUp", Key::PageUp},
                                                       {"PageDown", Key::PageDown}};
    // The names an error lists are the table's own.
    auto names = [] {
      std::string list;
      // The comma goes before each name but the first, so the list has none at its end.
      for (auto& [n, k] : keys) list += (list.empty() ? "" : ", ") + std::string(n);
      return list;
    };
    if (w.size() != 4) return "key needs one key name (" + names() + ")";
    for (auto& [n, k] : keys)
      if (w[3] == n) {
        c.kind = ScriptCommand::Kind::Key;
        c.key = k;
        return {};
      }
    return "unknown key '" + w[3] + "' (" + names() + ")";
  }
  if (cmd == "type") {
    if (w.size() < 4) return "type needs a text field name and the text";
    c.kind = ScriptCommand::Kind::Type;
    c.name = w[3];
    // The field name is the fourth word and so cannot hold blanks, but the text can. With no text
    // after the name the argument is empty, which is allowed. Blanks around the text are removed
    // before the escapes are resolved, so a line break written as an escape at either end
    // survives.
    c.arg = unescapeText(restAfter(line, 4));
    return {};
  }
  if (cmd == "click" || cmd == "screenshot" || cmd == "dump") {
    // The whole rest of the line is the name, so an object or file name may contain blanks.
    std::string rest = restAfter(line, 3);
    if (rest.empty()) return cmd + " needs a name";
    c.kind = cmd == "click"        ? ScriptCommand::Kind::Click
             : cmd == "screenshot" ? ScriptCommand::Kind::Screenshot
                                   : ScriptCommand::Kind::Dump;
    c.name = rest;
    return {};
  }
  return "unknown command '" + cmd + "'";
}

}  // namespace

std::variant<std::vector<ScriptCommand>, ScriptError> parseInputScript(const std::string& text) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Skipped lines are counted too, so the number matches the line in the script file.
    ++n;
    std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    ScriptCommand c;
    // Stored in the command because ScriptRunner and findPointOffScreen report errors by line long
    // after parsing.
    c.line = n;
    if (std::string err = parseLine(line, c); !err.empty()) return ScriptError{n, err};
    // Equal frames are allowed and keep their order in the script; frame 5 after frame 7 is
    // refused. ScriptRunner::apply walks the list once and lastFrame reads its last entry, so both
    // rely on this order.
    if (!out.empty() && c.frame < out.back().frame)
      return ScriptError{n, "frame " + std::to_string(c.frame) + " is earlier than frame " +
                                std::to_string(out.back().frame) + " on line " + std::to_string(out.back().line)};
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<ScriptError> findPointOffScreen(const std::vector<ScriptCommand>& commands, int width, int height) {
  for (const ScriptCommand& c : commands) {
    // A click is not checked here, because its point comes from the object's place when the
    // command runs.
    if (c.kind != ScriptCommand::Kind::Touch && c.kind != ScriptCommand::Kind::Mouse) continue;
    // The far edges are excluded: on a screen 640 wide, x = 639.5 passes and 640 does not. The
    // test asks what is inside, so a NaN, which fails every comparison, is reported as outside.
    if (c.x >= 0 && c.y >= 0 && c.x < width && c.y < height) continue;
    char text[160];
    std::snprintf(text, sizeof text, "point %g %g is outside the %dx%d screen", c.x, c.y, width, height);
    return ScriptError{c.line, text};
  }
  return std::nullopt;
}

}  // namespace tw
