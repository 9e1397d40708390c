// Levels made on the device beyond the packs: the level of a calendar date and a pack's endless levels from
// 301 on. Each is made from its date or number alone, integers only, proven unique by the packs' checker and
// never a shipped level, under rotation, reflection or shift.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "rules/calendar.h"
#include "rules/generator.h"

namespace tw::content {

// The seed of every generated level series; another seed gives other series (for a designer's look only).
constexpr std::uint64_t kGeneratedSeed = 20270104;

// The first endless level of a pack: the one after its shipped levels.
constexpr int kFirstEndlessLevel = 301;

// Any this many consecutive levels of one series are different levels: more than the weeks of a year, so a
// weekday's level never comes back within a year.
constexpr int kDistinctRun = 53;

// A board size and a range of the packs' difficulty measure, both ends included.
struct LevelBand {
  int side = 0;
  int minDifficulty = 0;
  int maxDifficulty = 0;

  friend bool operator==(const LevelBand&, const LevelBand&) = default;
};

// The band of a pack's shipped levels of one size, as the packs hold them; none for a size the pack lacks.
std::optional<LevelBand> packBand(int pack, int side);

// A pack's endless levels: its largest board size at the band its levels of that size span.
LevelBand endlessBand(int pack);

// The band of a weekday's level (0 Monday ... 6 Sunday): 4x4 on Monday and Tuesday, 5x5 midweek, 6x6 at the
// weekend, each day harder than the day before at its size (no two days share a difficulty at one size).
LevelBand dailyBand(int weekday);

// The shipped levels by canonical key, so that a generated level is never one of them turned or shifted.
class ShippedLevels {
 public:
  ShippedLevels() = default;
  // Every line of the texts that reads as a level; other lines are no level and are passed over.
  static ShippedLevels fromTexts(const std::vector<std::string_view>& packTexts);

  bool contains(const std::string& key) const { return keys_.count(key) > 0; }
  std::size_t size() const { return keys_.size(); }

 private:
  std::unordered_set<std::string> keys_;
};

// The level of a date; none only when the search gives up (no date of the years tested does).
std::optional<RatedLevel> dailyLevel(const CalendarDate& date, const ShippedLevels& shipped,
                                     std::uint64_t seed = kGeneratedSeed);

// Endless level `number` (301 on) of a pack (1 to 6); none for a number below 301, a pack outside 1 to 6, or
// when the search gives up. Practice's band at 4x4 holds 98 unshipped levels, dealt out in turn and then again;
// Extreme's at 6x6 holds few beyond the shipped ones, so its levels may come back within a short run.
std::optional<RatedLevel> endlessLevel(int pack, std::int64_t number, const ShippedLevels& shipped,
                                       std::uint64_t seed = kGeneratedSeed);

// How a series searches boards larger than 4x4.
struct SeriesSearch {
  // Level k takes shape class k mod kDistinctRun, so that any kDistinctRun consecutive levels differ.
  bool spreadShapes = true;
  // Extra holes drawn per board (beyond those that make the end a dead end); none: the packs' pool's range.
  std::optional<std::pair<int, int>> extraHoles;
};

// The series behind both: level `index` of the band, from the stream `series` of `seed`. Boards of 4x4 and
// smaller are listed whole and dealt out in a shuffled order, so any run as long as the band's unshipped levels
// differs; larger ones are searched for as `search` says.
std::optional<RatedLevel> bandLevel(const LevelBand& band, std::uint64_t series, std::int64_t index,
                                    const ShippedLevels& shipped, std::uint64_t seed = kGeneratedSeed,
                                    const SeriesSearch& search = {});

// How many levels the band holds that are not shipped, for boards small enough to list whole (4x4 and smaller);
// none for larger boards.
std::optional<int> listedBandSize(const LevelBand& band, const ShippedLevels& shipped);

}  // namespace tw::content
