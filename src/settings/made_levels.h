// Levels the game makes on the device, shared by the menus and the play screen: the level of the day (a date)
// and a pack's endless levels (301 on), each made from its date or number alone, kept once made, and the next
// one made ahead while the player plays.
#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rules/basics.h"
#include "rules/calendar.h"
#include "rules/daily_levels.h"
#include "rules/play_rules.h"

namespace tw {

class Engine;

// The level of the day goes by this pack number, its level number being the date's number (20270104).
inline constexpr int kDailyPack = kPackCount + 1;
// How many days back from today a level of the day can be opened (today included).
inline constexpr int kDailyDaysShown = 7;

inline bool isDailyChoice(play::LevelChoice c) { return c.pack == kDailyPack && dateOfNumber(c.level).has_value(); }
inline bool isEndlessChoice(play::LevelChoice c) {
  return c.pack >= 1 && c.pack <= kPackCount && c.level >= content::kFirstEndlessLevel;
}
inline play::LevelChoice dailyChoice(const CalendarDate& date) { return {kDailyPack, dateNumber(date)}; }

// The current streak (consecutive completed days ending today, or yesterday while today is still open) and the
// longest run of consecutive completed days. `done` is ascending.
struct DailyStreaks {
  int current = 0;
  int best = 0;
  friend bool operator==(DailyStreaks, DailyStreaks) = default;
};
DailyStreaks dailyStreaks(const std::vector<int32_t>& done, const CalendarDate& today);

// Adds `date` to the ascending list of completed days; false when it was there already.
bool markDayDone(std::vector<int32_t>& done, const CalendarDate& date);

// The level that Next (or Previous) opens from a made level: the day after (before) within the last
// kDailyDaysShown days up to today; the endless level after one completed (`endlessDone` counts them), or the
// one before (from 301 back to the pack's 300). None where Next or Previous leads nowhere.
std::optional<play::LevelChoice> madeLevelStep(play::LevelChoice at, bool next, const CalendarDate& today,
                                               int endlessDone);

// A full-screen advert follows every this many completed days, as the packs follow every few levels.
inline constexpr int kDailyAdvertRate = 3;

// The made levels of this process: the shipped packs are read once from the first engine that asks, every level
// made is kept, and `prepare` makes one ahead: on a worker thread where threads exist, else at the next `pump`.
class MadeLevels {
 public:
  static MadeLevels& of(Engine& engine);
  ~MadeLevels();

  // The level string of a daily or endless choice (as the packs store a level), made now unless ready; none for
  // any other choice or when the search gives up.
  std::optional<std::string> text(play::LevelChoice choice);
  // Makes the level of `choice` ahead, unless it is made or being made.
  void prepare(play::LevelChoice choice);
  // Where there are no threads: makes one of the levels asked for ahead, between frames, and only one asked
  // for before the last pump, so the frame that asks (a tap opening a screen) is not the one that makes it;
  // nothing until some screen has asked for made levels. True while levels are left to make (asked for
  // before or since): the caller asks for another frame.
  static bool pumpQueued();
  // True when the level of `choice` is made (for tests and the bench).
  bool ready(play::LevelChoice choice);

 private:
  explicit MadeLevels(content::ShippedLevels shipped) : shipped_(std::move(shipped)) {}
  std::optional<std::string> make(play::LevelChoice choice) const;
  static std::int64_t keyOf(play::LevelChoice c) {
    return static_cast<std::int64_t>(c.pack) << 32 | static_cast<std::uint32_t>(c.level);
  }

  const content::ShippedLevels shipped_;  // read only once built, so the worker shares it
  std::mutex mutex_;
  std::map<std::int64_t, std::optional<std::string>> made_;
  std::map<std::int64_t, std::shared_future<std::optional<std::string>>> making_;  // worker threads' results
  std::vector<play::LevelChoice> queued_;  // no threads: asked for since the last pump
  std::vector<play::LevelChoice> due_;     // no threads: asked for before the last pump, made one a pump
  static inline MadeLevels* instance_ = nullptr;
};

}  // namespace tw
