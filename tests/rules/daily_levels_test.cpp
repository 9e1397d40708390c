// Levels made beyond the packs: pinned by date and number, one solution each by the packs' checker, the
// weekday's size and band, never a shipped level turned, reflected or shifted, and no repeats within a run.
#include "rules/daily_levels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "rules/checker.h"
#include "rules/packs.h"
#include "test_support.h"

namespace tw::content {
namespace {

// Reads the pack's text from the source tree and parses it line by line. A line that does not
// parse is left out without a failure, so a broken line shows only as a shorter list.
std::vector<Level> shippedPackLevels(int pack) {
  std::vector<Level> levels;
  for (const std::string& line : test::linesOf(test::sourceText("resources/levels/" + packFileName(pack)))) {
    if (ParsedLevel parsed = parseLevel(line); parsed.level) levels.push_back(std::move(*parsed.level));
  }
  return levels;
}

const std::vector<Level>& allShippedLevels() {
  // A function's static is built on its first call. Every generated level is compared with this
  // whole list, so parsing the packs again for each would repeat the same reading many times.
  static const std::vector<Level> levels = [] {
    std::vector<Level> all;
    for (int pack = 1; pack <= kPackCount; ++pack) {
      std::vector<Level> some = shippedPackLevels(pack);
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }();
  return levels;
}

const ShippedLevels& shipped() {
  static const ShippedLevels levels = [] {
    std::vector<std::string> texts;
    // The texts live only until the lambda returns, so the set built from them must not depend on
    // them afterwards.
    for (int pack = 1; pack <= kPackCount; ++pack)
      texts.push_back(test::sourceText("resources/levels/" + packFileName(pack)));
    return ShippedLevels::fromTexts({texts.begin(), texts.end()});
  }();
  return levels;
}

// The path's cells as (row, column) from the top left corner of the cells' bounding box.
std::vector<std::pair<int, int>> pathFromCorner(const Level& level) {
  // Both start at n, one past the last row or column, so the first cell lowers them. For
  // "#E##DA#CB" the path 5, 8, 7, 4, 1 gives top 0 and left 1, and the steps become (1,1), (2,1),
  // (2,0), (1,0), (0,0).
  int top = level.n, left = level.n;
  for (int cell : level.path) top = std::min(top, cell / level.n), left = std::min(left, cell % level.n);
  std::vector<std::pair<int, int>> steps;
  for (int cell : level.path) steps.emplace_back(cell / level.n - top, cell % level.n - left);
  return steps;
}

// Whether `a` is `b` turned, reflected and moved, on a board of any size: the plain way, cell by cell.
bool sameLevelMoved(const Level& a, const Level& b) {
  // Copies have equally many cells, so differing lengths settle it before any turning.
  if (a.path.size() != b.path.size()) return false;
  const std::vector<std::pair<int, int>> target = pathFromCorner(b);
  // Turning `a` alone is enough, because the eight symmetries include the inverse of each one. The
  // steps are compared in path order and without the board size, so a reversed path does not match
  // but a shifted one does.
  for (int symmetry = 0; symmetry < 8; ++symmetry)
    if (pathFromCorner(transformLevel(a, symmetry)) == target) return true;
  return false;
}

// What every generated level must be: one solution by the packs' checker, in its band, no shipped level.
void expectSound(const std::optional<RatedLevel>& made, const LevelBand& band, const std::string& what) {
  // An ASSERT here returns from this helper alone, and the calling test carries on. That is why
  // the loops below look at `made` again before they use its key.
  ASSERT_TRUE(made) << what;
  const std::string text = formatLevel(made->level);
  // The check starts from the formatted text and not from the Level, so it rates what a reader of
  // that line would get.
  const LineCheck check = checkLevelLine(text, true);
  ASSERT_TRUE(check.ok) << what << ": " << text << ": " << check.reason;
  EXPECT_TRUE(check.unique) << what << ": " << text;
  EXPECT_EQ(check.side, band.side) << what << ": " << text;
  EXPECT_EQ(check.difficulty, made->difficulty) << what << ": " << text;
  // Both ends of a band belong to it.
  EXPECT_GE(check.difficulty, band.minDifficulty) << what << ": " << text;
  EXPECT_LE(check.difficulty, band.maxDifficulty) << what << ": " << text;
  // The tests for repeats compare `made->key`, which means something only if it is the key of this
  // very level.
  EXPECT_EQ(made->key, canonicalKey(made->level)) << what;
  // Compares cell by cell instead of by key, so a mistake in canonicalKey could not hide a copy of
  // a shipped level.
  for (const Level& level : allShippedLevels())
    ASSERT_FALSE(sameLevelMoved(made->level, level)) << what << ": " << text << " is " << formatLevel(level);
}

// std::get throws when the result holds something other than a date, so a mistyped date ends the
// test instead of testing another day.
CalendarDate date(std::string_view text) { return std::get<CalendarDate>(parseIsoDate(text)); }

// The first seven dates run from a Monday to a Sunday. The others are a leap day, the day before
// the Unix epoch, and the day after 28 February in 2100, which is no leap year.
TEST(DailyLevels, KnownDatesGiveTheirLevels) {
  // Any change to the generator shows here: these are the levels players get on these dates.
  const std::pair<const char*, const char*> cases[] = {
      {"2027-01-04", "FGHIE##JDC#K#BA#"},
      {"2027-01-05", "FG#MEHILDCJK#BA#"},
      {"2027-01-06", "##NMLQPOJK###IH#BCFG#ADE#"},
      {"2027-01-07", "POLKJQNMHIRSFG##TE#AVUDCB"},
      {"2027-01-08", "EFGHIDONMJCP#LKBQ###ARSTU"},
      {"2027-01-09", "NMLABCO#KJ#DPSTIFEQRUHG##WV##]#XYZ[\\"},
      {"2027-01-10", "JK#a`_ILM#]^HGNO\\[EFQPYZD#RSXWCBATUV"},
      {"2028-02-29", "#GH#AFIJBE#KCD##"},
      {"1969-12-31", "CB##UDARSTE#QP#FIJONGHKLM"},
      {"2100-03-01", "JIH###GF#CDEAB##"},
  };
  for (const auto& [day, level] : cases) {
    const std::optional<RatedLevel> made = dailyLevel(date(day), shipped());
    ASSERT_TRUE(made) << day;
    EXPECT_EQ(formatLevel(made->level), level) << day;
  }
}

TEST(DailyLevels, AYearOfDatesGivesAsManyDifferentSoundLevelsSizedByWeekday) {
  // Index 0 is Monday: 2027-01-04 was a Monday and has a 4x4 level above, while Sunday 2027-01-10
  // has a 6x6 one, the last entry.
  const int sideByWeekday[] = {4, 4, 5, 5, 5, 6, 6};
  std::map<std::string, std::string> dayOfKey;
  const std::int64_t first = daysSinceEpoch(date("2027-01-04"));
  // Counting days and converting each one back leaves month and year ends to dateFromDays. The run
  // ends on 2028-01-03.
  for (std::int64_t days = first; days < first + 365; ++days) {
    const CalendarDate day = dateFromDays(days);
    const std::string what = formatIsoDate(day);
    const std::optional<RatedLevel> made = dailyLevel(day, shipped());
    const LevelBand band = dailyBand(weekday(day));
    EXPECT_EQ(band.side, sideByWeekday[weekday(day)]) << what;
    expectSound(made, band, what);
    if (!made) continue;
    // emplace keeps an entry that is already there, so on a repeat `at` still names the earlier
    // day and the message can show both.
    const auto [at, fresh] = dayOfKey.emplace(made->key, what);
    EXPECT_TRUE(fresh) << what << " repeats " << at->second << ": " << formatLevel(made->level);
  }
  // Falls short if a day repeats a key or gives no level.
  EXPECT_EQ(dayOfKey.size(), 365u);
}

TEST(DailyLevels, WeekdayBandsRiseAndStayWithinThePacksBands) {
  for (int day = 0; day < 7; ++day) {
    const LevelBand band = dailyBand(day);
    bool inAPack = false;
    for (int pack = 1; pack <= kPackCount; ++pack) {
      const std::optional<LevelBand> packs = packBand(pack, band.side);
      // One pack alone must contain the whole band at that size. A band reaching across two packs
      // would not pass, and a pack without that size cannot count.
      inAPack = inAPack ||
                (packs && packs->minDifficulty <= band.minDifficulty && band.maxDifficulty <= packs->maxDifficulty);
    }
    EXPECT_TRUE(inAPack) << day;
    if (day == 0) continue;
    const LevelBand before = dailyBand(day - 1);
    EXPECT_GE(band.side, before.side) << day;
    // No two days share a difficulty at one size, so two days never give the same level.
    if (band.side == before.side) {
      // Strictly greater, since a difficulty at the end of both bands could come up on either day.
      EXPECT_GT(band.minDifficulty, before.maxDifficulty) << day;
    }
  }
}

TEST(DailyLevels, PackBandsAreThoseOfTheShippedLevels) {
  for (int pack = 1; pack <= kPackCount; ++pack) {
    std::map<int, LevelBand> seen;
    for (const Level& level : shippedPackLevels(pack)) {
      const int difficulty = levelDifficulty(level);
      // Only the first level of a size inserts a band; later ones find it and widen it.
      // Difficulties 12, 9 and 15 give 12 to 12, then 9 to 12, then 9 to 15.
      auto [at, fresh] = seen.try_emplace(level.n, LevelBand{level.n, difficulty, difficulty});
      at->second.minDifficulty = std::min(at->second.minDifficulty, difficulty);
      at->second.maxDifficulty = std::max(at->second.maxDifficulty, difficulty);
    }
    for (int side = 3; side <= 6; ++side) {
      const auto found = seen.find(side);
      const std::optional<LevelBand> band = packBand(pack, side);
      // A size the pack does not hold must give no band at all, not an empty one.
      if (found == seen.end()) {
        EXPECT_FALSE(band) << pack << " " << side;
        continue;
      }
      ASSERT_TRUE(band) << pack << " " << side;
      EXPECT_EQ(*band, found->second) << pack << " " << side;
    }
    // The map is ordered by side, so its last entry is the pack's largest board, and that band is
    // the one endless levels use.
    EXPECT_EQ(endlessBand(pack), seen.rbegin()->second) << pack;
  }
}

TEST(EndlessLevels, KnownNumbersGiveTheirLevels) {
  struct Case {
    int pack;
    int number;
    const char* level;
  };
  // A number is asked for directly, without making those before it: pack 5 goes straight to 1000.
  const Case cases[] = {
      {1, 301, "BA#KC##JDGHIEF##"},
      {2, 301, "DC##REBA#QF##OPGHINM##JKL"},
      {3, 301, "ABEFG#CDIHU#KJ#T#LMNSRQPO"},
      {4, 301, "#DEFIJBC#GHKA#_#MLXY^]NOWZ[\\QPVUTSR#"},
      {5, 301, "\\[XW##]ZYVUT^#BCDS##A#ERJIHGFQKLMNOP"},
      {6, 301, "#TSRQPVUJKLOW#IHMNX[\\G#AYZ]FEB##^#DC"},
      {6, 302, "###\\]^TUV[Z#SRWXY#PQBAFGO#CDEHNMLKJI"},
      {5, 1000, "_`a#KJ^]#MLI[\\ONGHZYPQFEWXSRADVUT#BC"},
  };
  for (const Case& c : cases) {
    const std::optional<RatedLevel> made = endlessLevel(c.pack, c.number, shipped());
    ASSERT_TRUE(made) << c.pack << " " << c.number;
    EXPECT_EQ(formatLevel(made->level), c.level) << c.pack << " " << c.number;
  }
}

TEST(EndlessLevels, EachIsSoundAtItsPacksBandAndARunHasNoRepeat) {
  for (int pack = 2; pack <= 5; ++pack) {
    std::set<std::string> keys;
    // Distinct levels are required only within this run of kDistinctRun numbers, not beyond it.
    for (int number = kFirstEndlessLevel; number < kFirstEndlessLevel + kDistinctRun; ++number) {
      const std::string what = "pack " + std::to_string(pack) + " level " + std::to_string(number);
      const std::optional<RatedLevel> made = endlessLevel(pack, number, shipped());
      expectSound(made, endlessBand(pack), what);
      if (made) {
        EXPECT_TRUE(keys.insert(made->key).second) << what << ": " << formatLevel(made->level);
      }
    }
  }
  // Extreme's band has too few boards left for every shape class: sound levels, seldom alike.
  std::set<std::string> keys;
  for (int number = kFirstEndlessLevel; number < kFirstEndlessLevel + 20; ++number) {
    const std::optional<RatedLevel> made = endlessLevel(6, number, shipped());
    expectSound(made, endlessBand(6), "pack 6 level " + std::to_string(number));
    if (made) keys.insert(made->key);
  }
  // Of 20 levels at least 16 must differ, so up to four repeats are accepted here.
  EXPECT_GT(keys.size(), 15u);
}

TEST(EndlessLevels, PracticeDealsOutEveryLevelLeftAtItsSizeBeforeAnyComesAgain) {
  const std::optional<int> left = listedBandSize(endlessBand(1), shipped());
  ASSERT_TRUE(left);
  EXPECT_EQ(*left, 98);
  std::set<std::string> keys;
  // As many numbers as there are levels left, each with a new key, means that each level is dealt
  // exactly once.
  for (int number = kFirstEndlessLevel; number < kFirstEndlessLevel + *left; ++number) {
    const std::optional<RatedLevel> made = endlessLevel(1, number, shipped());
    expectSound(made, endlessBand(1), "pack 1 level " + std::to_string(number));
    if (made) {
      EXPECT_TRUE(keys.insert(made->key).second) << number;
    }
  }
  // The first number past a full round starts the next one, in the same order, so it gives the
  // first level again.
  const std::optional<RatedLevel> again = endlessLevel(1, kFirstEndlessLevel + *left, shipped());
  const std::optional<RatedLevel> first = endlessLevel(1, kFirstEndlessLevel, shipped());
  ASSERT_TRUE(again && first);
  EXPECT_EQ(again->level, first->level);
}

TEST(EndlessLevels, RefusesWhatIsNoEndlessLevel) {
  // Packs 0 and 7 lie just outside the valid range, and 300 is the last number before the endless
  // ones.
  EXPECT_FALSE(endlessLevel(0, 301, shipped()));
  EXPECT_FALSE(endlessLevel(7, 301, shipped()));
  EXPECT_FALSE(endlessLevel(1, 300, shipped()));
  EXPECT_FALSE(endlessLevel(3, -5, shipped()));
  EXPECT_FALSE(bandLevel({7, 40, 80}, 1, 0, shipped()));
  EXPECT_FALSE(bandLevel({4, 500, 600}, 1, 0, shipped()));  // no 4x4 level is that hard
}

TEST(GeneratedLevels, TheSeedAloneDecidesTheSeries) {
  const CalendarDate saturday = date("2027-01-09");
  const std::optional<RatedLevel> once = dailyLevel(saturday, shipped());
  const std::optional<RatedLevel> twice = dailyLevel(saturday, shipped());
  // Another seed must change the key and not just the text, so a turned copy of the same level
  // would fail.
  const std::optional<RatedLevel> other = dailyLevel(saturday, shipped(), kGeneratedSeed + 1);
  ASSERT_TRUE(once && twice && other);
  EXPECT_EQ(once->level, twice->level);
  EXPECT_NE(once->key, other->key);
  // Without the shipped levels to avoid, a listed band deals out more levels, shipped ones among them.
  EXPECT_GT(*listedBandSize(endlessBand(1), ShippedLevels{}), *listedBandSize(endlessBand(1), shipped()));
}

TEST(GeneratedLevels, TheCellByCellReferenceSeesTurnedAndMovedCopies) {
  const Level level = *parseLevel("#E##DA#CB").level;
  // The same board turned a quarter and moved into the bottom right corner of a 4x4 board.
  const Level turned = transformLevel(level, 1);
  Level moved{4, 0, {}};
  // Moves a 3x3 cell one row down and one column right on a board four wide. Cell 5, row 1 and
  // column 2, becomes (1 + 1) * 4 + 2 + 1 = 11.
  for (int cell : turned.path) moved.path.push_back((cell / 3 + 1) * 4 + cell % 3 + 1);
  for (int cell : moved.path) moved.cells |= bit(cell);
  EXPECT_TRUE(sameLevelMoved(moved, level));
  EXPECT_EQ(canonicalKey(moved), canonicalKey(level));
  // The same board from its other end is another level.
  Level reversed = level;
  // The cells stay the same and only the order changes, so this shows that the reference compares
  // paths and not just shapes.
  std::reverse(reversed.path.begin(), reversed.path.end());
  EXPECT_FALSE(sameLevelMoved(reversed, level));
}

TEST(GeneratedLevels, ShippedLevelsKnowTheirLevelsTurnedAndSkipWhatIsNoLevel) {
  EXPECT_EQ(shipped().size(), 1800u);
  // The stray line and the blank one add nothing, and the last level still counts with its
  // carriage return.
  const ShippedLevels some = ShippedLevels::fromTexts({"ABCD###EIHGFJ###\nnot a level\n\n#E##DA#CB\r\n"});
  EXPECT_EQ(some.size(), 2u);
  const Level level = *parseLevel("ABCD###EIHGFJ###").level;
  for (int symmetry = 0; symmetry < 8; ++symmetry)
    EXPECT_TRUE(some.contains(canonicalKey(transformLevel(level, symmetry)))) << symmetry;
  EXPECT_FALSE(some.contains(canonicalKey(*parseLevel("BA#KC##JDGHIEF##").level)));
}

}  // namespace
}  // namespace tw::content
