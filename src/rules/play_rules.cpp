// The play screen's rules beside its board.
#include "rules/play_rules.h"

#include <algorithm>

#include "rules/basics.h"
#include "rules/board.h"
#include "rules/grid.h"
#include "rules/level.h"
#include "rules/text_lines.h"

namespace tw::play {

// Progress is one array with an entry per level: -1 is locked, 0 is open and a positive value is
// completed. Level numbers start at 1, so level L sits at index L - 1 and progress[L] already
// belongs to its successor. The moves between levels work on plain pack and level pairs without
// looking at progress. A pack line is cut to its square before the level parser judges it.
void completeLevel(std::vector<std::int32_t>& progress, int level) {
  const int size = static_cast<int>(progress.size());
  if (level < 1 || level > size) return;
  progress[level - 1] = 1;
  // Raises only -1 to 0, so completing a level again does not wipe the completion of the next one.
  if (level != kLevelsPerPack && level < size && progress[level] == -1) progress[level] = 0;
}

int completedLevels(const std::vector<std::int32_t>& progress) {
  const auto end = progress.begin() + std::min<std::ptrdiff_t>(kLevelsPerPack, std::ssize(progress));
  return static_cast<int>(std::count_if(progress.begin(), end, [](std::int32_t v) { return v > 0; }));
}

std::string completedOfPack(int completed) { return std::to_string(completed) + "/" + std::to_string(kLevelsPerPack); }

LevelChoice nextLevel(LevelChoice at) {
  if (at.level != kLevelsPerPack) return {at.pack, at.level + 1};
  if (at.pack != kPackCount) return {at.pack + 1, 1};
  return at;
}

bool isLastLevel(LevelChoice at) { return at.pack == kPackCount && at.level == kLevelsPerPack; }

LevelChoice previousLevel(LevelChoice at) { return {at.pack, std::max(1, at.level - 1)}; }

bool advertAfterLevel(int pack, int level) {
  static constexpr int kRates[kPackCount] = {10, 8, 6, 4, 3, 3};
  // The pack is checked before it indexes kRates; level 12 of pack 3 gives 12 % 6 == 0, so an
  // advert follows.
  return pack >= 1 && pack <= kPackCount && level % kRates[pack - 1] == 0;
}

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
