// Calendar dates: reading YYYY-MM-DD, the date as a number, day counts and weekdays against a day-by-day count.
#include "rules/calendar.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The parse result holds either a CalendarDate or an error string. The refused cases fall into two
// groups: a text of the wrong shape is quoted back with "needs a date", while one of the right
// shape but with an impossible year, month or day gets "is no date" and the limit it broke.
TEST(Calendar, ReadsDatesAndSaysWhyATextIsNone) {
  struct Case {
    const char* text;
    CalendarDate date;  // when read
    const char* error;  // when refused
  };
  const Case cases[] = {
      {"2027-01-04", {2027, 1, 4}, nullptr},
      {"2028-02-29", {2028, 2, 29}, nullptr},
      {"2000-02-29", {2000, 2, 29}, nullptr},
      {"0001-01-01", {1, 1, 1}, nullptr},
      {"9999-12-31", {9999, 12, 31}, nullptr},
      {"2027-02-29", {}, "'2027-02-29' is no date: February 2027 has 28 days"},
      {"1900-02-29", {}, "'1900-02-29' is no date: February 1900 has 28 days"},
      {"2027-04-31", {}, "'2027-04-31' is no date: April 2027 has 30 days"},
      {"2027-01-00", {}, "'2027-01-00' is no date: January 2027 has 31 days"},
      {"2027-13-01", {}, "'2027-13-01' is no date: a month is 01 to 12"},
      {"2027-00-10", {}, "'2027-00-10' is no date: a month is 01 to 12"},
      {"0000-01-01", {}, "'0000-01-01' is no date: the years run from 0001"},
      {"2027-1-4", {}, "needs a date as YYYY-MM-DD, not '2027-1-4'"},
      {"20270104", {}, "needs a date as YYYY-MM-DD, not '20270104'"},
      {"2027-01-04 ", {}, "needs a date as YYYY-MM-DD, not '2027-01-04 '"},
      {"2027/01/04", {}, "needs a date as YYYY-MM-DD, not '2027/01/04'"},
      {"+027-01-04", {}, "needs a date as YYYY-MM-DD, not '+027-01-04'"},
      {"", {}, "needs a date as YYYY-MM-DD, not ''"},
      // A control character in the text is written out, so the error stays one line.
      {"2027-01-04\n", {}, "needs a date as YYYY-MM-DD, not '2027-01-04\\x0A'"},
  };
  for (const Case& c : cases) {
    const auto read = parseIsoDate(c.text);
    // A null error marks a case that must be read; its date then also has to format back to the
    // same text, zero padding included.
    if (c.error) {
      ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.text;
      EXPECT_EQ(std::get<std::string>(read), c.error);
    } else {
      // The streamed std::get runs only when the assertion fails, so it does not throw when a date
      // is held.
      ASSERT_TRUE(std::holds_alternative<CalendarDate>(read)) << c.text << ": " << std::get<std::string>(read);
      EXPECT_EQ(std::get<CalendarDate>(read), c.date) << c.text;
      EXPECT_EQ(formatIsoDate(c.date), c.text);
    }
  }
}

TEST(Calendar, KnownDatesHaveTheirNumberDayCountAndWeekday) {
  struct Case {
    CalendarDate date;
    // Year, month and day as decimal digits, year * 10000 + month * 100 + day: 1 January of year 1
    // gives 10101.
    int number;
    // Days from 1970-01-01, negative before it.
    std::int64_t days;
    int weekday;  // 0 Monday
  };
  const Case cases[] = {
      {{1970, 1, 1}, 19700101, 0, 3},         {{1969, 12, 31}, 19691231, -1, 2},   {{2000, 3, 1}, 20000301, 11017, 2},
      {{2027, 1, 4}, 20270104, 20822, 0},     {{2027, 1, 10}, 20270110, 20828, 6}, {{1, 1, 1}, 10101, -719162, 0},
      {{9999, 12, 31}, 99991231, 2932896, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dateNumber(c.date), c.number);
    EXPECT_EQ(dateOfNumber(c.number), c.date) << c.number;
    EXPECT_EQ(daysSinceEpoch(c.date), c.days) << c.number;
    EXPECT_EQ(dateFromDays(c.days), c.date) << c.number;
    EXPECT_EQ(weekday(c.date), c.weekday) << c.number;
  }
}

TEST(Calendar, NumbersThatAreNoDateGiveNone) {
  // In order: 29 February in a common year, month 13, month 0, day 0, day 32, year 0 (101 is month
  // 1, day 1), zero, a negative number, and year 10000.
  for (int number : {20270229, 20271301, 20270001, 20270100, 20270132, 101, 0, -20270104, 100000101})
    EXPECT_FALSE(dateOfNumber(number)) << number;
  EXPECT_TRUE(dateOfNumber(20280229));
}

// Steps a date on by one day the plain way.
CalendarDate nextDay(CalendarDate date) {
  // For 2027-12-31 the day becomes 32, so it resets to 1; the month becomes 13, so it resets to 1
  // and the year becomes 2028. Month lengths come from daysInMonth, so the walk is independent of
  // the day-count arithmetic only.
  if (++date.day > daysInMonth(date.year, date.month)) {
    date.day = 1;
    if (++date.month > 12) date.month = 1, ++date.year;
  }
  return date;
}

TEST(Calendar, DayCountsFollowADayByDayWalkAcrossCenturies) {
  // Both running values start from the functions being tested, so the walk checks steps between
  // days; the table of known dates above pins the absolute values.
  CalendarDate date{1890, 1, 1};
  std::int64_t days = daysSinceEpoch(date);
  int day = weekday(date);
  // 60,000 steps reach 11 April 2054, passing 1900 (no leap day), 2000 (leap day) and the change
  // from negative to positive counts at 1970.
  for (int step = 0; step < 60'000; ++step) {
    date = nextDay(date);
    ++days;
    day = (day + 1) % 7;
    ASSERT_EQ(daysSinceEpoch(date), days) << formatIsoDate(date);
    ASSERT_EQ(dateFromDays(days), date) << days;
    ASSERT_EQ(weekday(date), day) << formatIsoDate(date);
  }
}

}  // namespace
}  // namespace tw
