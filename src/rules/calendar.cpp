// Dates by whole-number arithmetic alone: the civil calendar counted in eras of 400 years (146097 days), so
// the same date gives the same day number on every platform.
#include "rules/calendar.h"

#include <cstdio>

namespace tw {

namespace {

// Converts between date text, packed numbers, day counts and weekdays. Text is checked for shape,
// then for year, month and day, so each failure gets its own reason. Day counts go through years
// that start in March, grouped into 400-year eras, and dateFromDays undoes daysSinceEpoch step by
// step with the same constants. The weekday follows from the day count.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Floor division, so that days before the epoch fall into the era and week before it.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The text in quotes for an error line, its control characters written as \xNN so the line stays one line.
std::string quotedText(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
    if (code >= 0x20 && code != 0x7F) {
      quoted += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
    quoted += escaped;
  }
  return quoted + "'";
}

}  // namespace

// The 0 for a month outside 1 to 12 matters to dateOfNumber, which relies on it to turn such
// months away.
int daysInMonth(int year, int month) {
  constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

std::variant<CalendarDate, std::string> parseIsoDate(std::string_view text) {
  const std::string quoted = quotedText(text);
  // The length is tested first, which keeps the fixed indices here and in the number reader inside
  // the text.
  bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (std::size_t i = 0; shaped && i < text.size(); ++i)
    shaped = i == 4 || i == 7 || (text[i] >= '0' && text[i] <= '9');
  if (!shaped) return "needs a date as YYYY-MM-DD, not " + quoted;
  auto number = [&](std::size_t from, std::size_t length) {
    int value = 0;
    for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const CalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
  if (date.year < 1) return quoted + " is no date: the years run from 0001";
  if (date.month < 1 || date.month > 12) return quoted + " is no date: a month is 01 to 12";
  // The month must be known good by now, since it also indexes kMonthNames below.
  const int length = daysInMonth(date.year, date.month);
  if (date.day < 1 || date.day > length) {
    return quoted + " is no date: " + kMonthNames[date.month - 1] + " " + std::to_string(date.year) + " has " +
           std::to_string(length) + " days";
  }
  return date;
}

std::string formatIsoDate(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Numbers sort as their dates do, because month and day each stay below 100.
int dateNumber(const CalendarDate& date) { return date.year * 10000 + date.month * 100 + date.day; }

std::optional<CalendarDate> dateOfNumber(int number) {
  // 20270104 splits into 2027, 202701 % 100 = 1 and 4.
  const CalendarDate date{number / 10000, number / 100 % 100, number % 100};
  // The month has no test of its own: for month 13 daysInMonth gives 0, and any day from 1 up
  // exceeds that.
  if (number < 0 || date.year < 1 || date.year > 9999 || date.day < 1 || date.day > daysInMonth(date.year, date.month))
    return std::nullopt;
  return date;
}

std::int64_t daysSinceEpoch(const CalendarDate& date) {
  // Years counted from March, so that a leap day ends its year.
  const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 61 for May. Having February last keeps its varying length out of the formula.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day count from 0000-03-01 to 1970-01-01. For the epoch itself: era 4, year 369
  // of it, day 306 of that year, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateFromDays(std::int64_t days) {
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = floorDiv(shifted, 146097);
  const std::int64_t dayOfEra = shifted - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 is the leap day that ends year 3:
  // 1460 - 1 = 1459 gives 3, where a plain division would give 4.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula in daysSinceEpoch: day 30 gives 152 / 153 = 0, still March, and day
  // 31 gives 157 / 153 = 1, April.
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February belong to the March-based year before, so they get the year added back.
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int weekday(const CalendarDate& date) {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = daysSinceEpoch(date) + 3;
  // A floored remainder stays in 0 to 6 before the epoch too: 1969-12-28 is day -4, so -1 becomes
  // 6, Sunday.
  return static_cast<int>(days - floorDiv(days, 7) * 7);
}

}  // namespace tw
