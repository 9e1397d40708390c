// The line splitter and the "Level n" lookup.
#include "rules/basics.h"

namespace tw {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    out.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

std::vector<std::string_view> lineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(withoutLineEnd(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::optional<std::size_t> findLevelRecord(const std::vector<std::string>& lines, int n) {
  const std::string want = "Level " + std::to_string(n);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == want) return i;
  }
  return std::nullopt;
}

std::string describeChar(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 33 && code <= 126) return std::string("'") + c + "'";
  return "code " + std::to_string(code);
}

std::string describeCell(int n, int cell) {
  return "row " + std::to_string(cell / n + 1) + " column " + std::to_string(cell % n + 1);
}

}  // namespace tw
