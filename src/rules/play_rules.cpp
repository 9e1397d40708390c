// The play screen's path, completion and move-record rules.
#include "rules/play_rules.h"

#include <algorithm>
#include <charconv>

#include "rules/basics.h"
#include "rules/board.h"
#include "rules/grid.h"
#include "rules/level.h"
#include "rules/text_lines.h"

namespace tw::play {

void cutAt(std::vector<int>& path, int cell) {
  auto it = std::find(path.begin(), path.end(), cell);
  path.erase(it, path.end());
}

bool dragOnto(std::vector<int>& path, int cell, int n) {
  if (!path.empty() && !Grid::square(n).areNeighbours(cell, path.back())) return false;
  cutAt(path, cell);
  path.push_back(cell);
  return true;
}

void completeLevel(std::vector<std::int32_t>& progress, int level) {
  const int size = static_cast<int>(progress.size());
  if (level < 1 || level > size) return;
  progress[level - 1] = 1;
  if (level != kLevelsPerPack && level < size && progress[level] == -1) progress[level] = 0;
}

namespace {
std::optional<int> parseIndex(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}
}  // namespace

std::optional<MoveRecord> parseMoveRecord(std::string_view text) {
  text = withoutLineEnd(text);
  auto colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  auto from = parseIndex(text.substr(0, colon));
  auto to = parseIndex(text.substr(colon + 1));
  if (!from || !to) return std::nullopt;
  return MoveRecord{*from, *to};
}

std::string formatMoveRecord(MoveRecord m) { return std::to_string(m.from) + ":" + std::to_string(m.to); }

PlayableLine playableLevelLine(std::string_view line) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  int n = boardDimension(line);
  PlayableLine out{std::string(line.substr(0, static_cast<std::size_t>(n) * n)), {}};
  if (n > kMaxPlayableSide) {
    out.error = "board is " + std::to_string(n) + " columns wide, at most " + std::to_string(kMaxPlayableSide) +
                " fit the play screen";
    return out;
  }
  if (content::ParsedLevel parsed = content::parseLevel(out.text); !parsed.level) out.error = parsed.error;
  return out;
}

}  // namespace tw::play
