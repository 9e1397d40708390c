// Levels the game makes on the device.
#include "settings/made_levels.h"

#include <algorithm>
#include <thread>

#include "platform/engine.h"
#include "rules/board.h"
#include "rules/level.h"

namespace tw {

// Works out daily streaks and the step from one made level to the next, and makes daily and
// endless levels, keeping each result in memory. A level is requested through text, which returns
// a kept result, waits for a worker already on it, or makes it on the spot. prepare starts that
// work early: on a worker thread, or in a queue that pumpQueued empties a level at a time where
// there are no threads. The maps and queues are shared under mutex_, while the long search itself
// runs outside the lock.
DailyStreaks dailyStreaks(const std::vector<int32_t>& done, const CalendarDate& today) {
  DailyStreaks s;
  std::int64_t previous = 0;
  int run = 0;
  const std::int64_t todayDays = daysSinceEpoch(today);
  for (int32_t number : done) {
    const std::optional<CalendarDate> date = dateOfNumber(number);
    if (!date) continue;
    const std::int64_t days = daysSinceEpoch(*date);
    if (days > todayDays) break;  // a day after today (the clock went back) counts for nothing yet
    // With the 1st, 2nd and 4th of a month done, run goes 1, 2, 1 and best stays 2. A repeated day
    // would restart the run, so the list must hold each day once.
    run = run > 0 && days == previous + 1 ? run + 1 : 1;
    previous = days;
    s.best = std::max(s.best, run);
  }
  // The run in hand is the one ending at the last counted day. If that was the 4th and today is
  // the 5th, it is still current; on the 6th current stays 0.
  if (run > 0 && (previous == todayDays || previous == todayDays - 1)) s.current = run;
  return s;
}

// The binary search finds the place that keeps the list ascending, the order dailyStreaks relies
// on. Only the list in memory changes here.
bool markDayDone(std::vector<int32_t>& done, const CalendarDate& date) {
  const int32_t number = dateNumber(date);
  auto at = std::lower_bound(done.begin(), done.end(), number);
  if (at != done.end() && *at == number) return false;
  done.insert(at, number);
  return true;
}

std::optional<play::LevelChoice> madeLevelStep(play::LevelChoice at, bool next, const CalendarDate& today,
                                               int endlessDone) {
  if (isDailyChoice(at)) {
    const std::int64_t day = daysSinceEpoch(*dateOfNumber(at.level)) + (next ? 1 : -1);
    const std::int64_t last = daysSinceEpoch(today);
    // With 7 days shown and today 20270104, the days from 20261229 to 20270104 can be opened and
    // 20261228 cannot.
    if (day > last || day <= last - kDailyDaysShown) return std::nullopt;
    return dailyChoice(dateFromDays(day));
  }
  if (!isEndlessChoice(at)) return std::nullopt;
  if (!next) return play::LevelChoice{at.pack, at.level - 1};
  // Endless levels open in turn: the one after the first still open waits until that one is completed.
  if (at.level - content::kFirstEndlessLevel >= endlessDone) return std::nullopt;
  // With two endless levels completed, 301 leads to 302 and 302 to 303, but 303 leads nowhere
  // until it is completed.
  return play::LevelChoice{at.pack, at.level + 1};
}

MadeLevels& MadeLevels::of(Engine& engine) {
  // Read once: the shipped packs do not change while the game runs.
  static MadeLevels levels = [&engine] {
    std::vector<std::string> texts;
    // A pack whose text is not found adds an empty one, so the packs after it keep their place in
    // the list.
    for (int pack = 1; pack <= kPackCount; ++pack)
      texts.push_back(engine.resources.text(packResourceName(pack)).value_or(""));
    return MadeLevels(content::ShippedLevels::fromTexts(std::vector<std::string_view>(texts.begin(), texts.end())));
  }();
  // pumpQueued is static and gets no engine, so it finds the levels through this pointer and does
  // nothing before it is set.
  instance_ = &levels;
  return levels;
}

MadeLevels::~MadeLevels() {
  // The workers read shipped_: wait for them before it goes.
  for (auto& [key, result] : making_) result.wait();
}

// Takes no lock and reads only shipped_, so it can run on a worker and on the calling thread at
// once.
std::optional<std::string> MadeLevels::make(play::LevelChoice choice) const {
  std::optional<content::RatedLevel> level;
  if (isDailyChoice(choice)) level = content::dailyLevel(*dateOfNumber(choice.level), shipped_);
  else if (isEndlessChoice(choice)) level = content::endlessLevel(choice.pack, choice.level, shipped_);
  if (!level) return std::nullopt;
  return content::formatLevel(level->level);
}

std::optional<std::string> MadeLevels::text(play::LevelChoice choice) {
  if (!isDailyChoice(choice) && !isEndlessChoice(choice)) return std::nullopt;
  const std::int64_t key = keyOf(choice);
  std::shared_future<std::optional<std::string>> pending;
  {
    std::lock_guard lock(mutex_);
    // A search that gave up is kept as an empty result too, so asking again returns none at once
    // instead of searching again.
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    if (auto it = making_.find(key); it != making_.end()) pending = it->second;
  }
  // The lock is released by now, so a long wait or search does not hold up other calls to prepare
  // or ready.
  std::optional<std::string> result = pending.valid() ? pending.get() : make(choice);
  std::lock_guard lock(mutex_);
  // Both maps change under one lock, so no other caller sees the key missing from both and starts
  // the same level again.
  made_[key] = result;
  making_.erase(key);
  return result;
}

void MadeLevels::prepare(play::LevelChoice choice) {
  if (!isDailyChoice(choice) && !isEndlessChoice(choice)) return;
  const std::int64_t key = keyOf(choice);
  std::lock_guard lock(mutex_);
  if (made_.count(key) || making_.count(key)) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  if (std::find(queued_.begin(), queued_.end(), choice) == queued_.end() &&
      std::find(due_.begin(), due_.end(), choice) == due_.end())
    queued_.push_back(choice);
#else
  // The future is shared so that text can copy it out under the lock and wait on the copy after
  // releasing it.
  making_[key] = std::async(std::launch::async, [this, choice] { return make(choice); }).share();
#endif
}

bool MadeLevels::pumpQueued() {
  MadeLevels* levels = instance_;
  if (!levels) return false;
  std::optional<play::LevelChoice> next;
  {
    std::lock_guard lock(levels->mutex_);
    // The due level is taken before the queue moves over. A level asked for in one frame becomes
    // due at the next pump and is made at the pump after that.
    if (!levels->due_.empty()) {
      next = levels->due_.front();
      levels->due_.erase(levels->due_.begin());
    }
    levels->due_.insert(levels->due_.end(), levels->queued_.begin(), levels->queued_.end());
    levels->queued_.clear();
  }
  // text locks mutex_ itself, and a std::mutex cannot be locked twice by one thread, so this call
  // stays outside the locked block.
  if (next) levels->text(*next);
  std::lock_guard lock(levels->mutex_);
  return !levels->due_.empty() || !levels->queued_.empty();
}

bool MadeLevels::ready(play::LevelChoice choice) {
  const std::int64_t key = keyOf(choice);
  std::lock_guard lock(mutex_);
  if (made_.count(key)) return true;
  auto it = making_.find(key);
  // A wait of zero seconds only polls. A finished worker counts as ready even before text has
  // moved its result to made_.
  return it != making_.end() && it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace tw
