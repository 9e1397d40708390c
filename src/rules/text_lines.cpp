// The line splitter.
#include "rules/text_lines.h"

namespace tw {

// The returned views point into the buffer behind `text`, so they are valid only while it lives.
std::vector<std::string_view> textLines(std::string_view text, LineOptions options) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // For "a\n" `start` stops at 2, the size, so keepEmptyLast adds one empty line; for "a" it jumps
  // to 2, past the size, and the loop ends.
  while (start < text.size() || (options.keepEmptyLast && start == text.size())) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    lines.push_back(options.keepCarriageReturns ? line : withoutLineEnd(line));
    start = end + 1;
  }
  return lines;
}

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t lineBreakAt(std::string_view text, std::size_t at) {
  // Past the end, substr would throw.
  if (at >= text.size()) return 0;
  const std::string_view rest = text.substr(at);
  switch (rest[0]) {
    case '\n':
    case '\v':
    case '\f': return 1;
    case '\r': return rest.size() > 1 && rest[1] == '\n' ? 2 : 1;
    default: break;
  }
  if (rest.starts_with("\xC2\x85")) return 2;
  if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) return 3;
  return 0;
}

std::string echoed(std::string_view value) {
  if (value.size() <= kEchoedLength) return std::string(value);
  // value[cut] is the first byte dropped; while it is a continuation byte, the cut moves back. A
  // three-byte character starting at 39 leaves 39 bytes.
  std::size_t cut = kEchoedLength;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
  return std::string(value.substr(0, cut)) + "...";
}

}  // namespace tw
