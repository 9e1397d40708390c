// A date as the daily-level tool reads it: a text that reads as a date writes back as the same text and
// counts to a day that gives the same date back, on its weekday; any other text gets a one-line reason.
#include <string>

#include "rules/calendar.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::text(data, size);
  const auto read = tw::parseIsoDate(text);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    fuzz::require(!reason->empty() && reason->find_first_of("\r\n") == std::string::npos,
                  "a refused text gets a reason of one line", text);
    return 0;
  }
  const tw::CalendarDate date = std::get<tw::CalendarDate>(read);
  fuzz::require(tw::formatIsoDate(date) == text, "a date writes back as the text it was read from", text);
  const std::int64_t days = tw::daysSinceEpoch(date);
  fuzz::require(tw::dateFromDays(days) == date, "a day count gives its date back", text);
  fuzz::require(tw::dateFromDays(days + 1) != date, "the next day is another date", text);
  const int day = tw::weekday(date);
  fuzz::require(day >= 0 && day < 7, "a weekday is 0 to 6", text);
  fuzz::require(tw::weekday(tw::dateFromDays(days + 1)) == (day + 1) % 7, "the next day is the next weekday", text);
  const int number = tw::dateNumber(date);
  fuzz::require(std::to_string(number) ==
                    std::to_string(date.year) + std::string(text.substr(5, 2)) + std::string(text.substr(8, 2)),
                "the date's number is its digits", text);
  fuzz::require(tw::dateOfNumber(number) == date, "a date's number gives the date back", text);
  return 0;
}
