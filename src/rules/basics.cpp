// Error wording of characters and cells, and the "Level n" lookup.
#include "rules/basics.h"

namespace tw {

// Looks up a level's record by its heading line and words bytes and cells for error messages; each
// function works from its arguments alone.
std::optional<std::size_t> findLevelRecord(const std::vector<std::string>& lines, int n) {
  const std::string want = "Level " + std::to_string(n);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A view is trimmed, so the stored line keeps its ending and "Level 12\r" matches 12.
    std::string_view line = lines[i];
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line == want) return i;
  }
  return std::nullopt;
}

std::string describeChar(char c) {
  // Unsigned, so bytes above 127 give positive codes.
  const auto code = static_cast<unsigned char>(c);
  if (code >= 33 && code <= 126) return std::string("'") + c + "'";
  return "code " + std::to_string(code);
}

std::string describeCell(int n, int cell) {
  return "row " + std::to_string(cell / n + 1) + " column " + std::to_string(cell % n + 1);
}

}  // namespace tw
