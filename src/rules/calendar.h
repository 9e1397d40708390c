// Calendar dates of the proleptic Gregorian calendar in whole numbers: reading "2027-01-04", the date as the
// number 20270104, days counted from 1970-01-01 and the weekday.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tw {

struct CalendarDate {
  int year = 1970;  // 1 to 9999
  int month = 1;    // 1 to 12
  int day = 1;      // 1 to the month's length

  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// Days in a month of a year (February follows the Gregorian leap years).
int daysInMonth(int year, int month);

// A date written YYYY-MM-DD (four digits, two, two), or why the text is no such date: a one-line reason.
std::variant<CalendarDate, std::string> parseIsoDate(std::string_view text);

// "2027-01-04".
std::string formatIsoDate(const CalendarDate& date);

// The date as a number, year * 10000 + month * 100 + day: 20270104; and back, none for a number that is no date.
int dateNumber(const CalendarDate& date);
std::optional<CalendarDate> dateOfNumber(int number);

// Days from 1970-01-01 (negative before it), and the date that many days from it.
std::int64_t daysSinceEpoch(const CalendarDate& date);
CalendarDate dateFromDays(std::int64_t days);

// 0 Monday, 1 Tuesday ... 6 Sunday.
int weekday(const CalendarDate& date);

}  // namespace tw
