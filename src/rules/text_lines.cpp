// The line splitter.
#include "rules/text_lines.h"

namespace tw {

// Cuts the text into views of the caller's characters, so the text must outlive the lines
// returned.
std::vector<std::string_view> textLines(std::string_view text, LineOptions options) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // For "a\n", start reaches 2, the size: the default stops there, while keepEmptyLast takes one
  // more pass, leaving start at 3.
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

}  // namespace tw
