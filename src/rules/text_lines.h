// Splitting a text into lines: one rule for every reader, and what a reader may ask to keep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// What a reader keeps that the rule drops; both off by default.
struct LineOptions {
  // Leave the carriage return of a "\r\n" line end on its line (a reader that reports it as an error).
  bool keepCarriageReturns = false;
  // Count the empty piece after a final "\n" (and the empty text) as a line of its own.
  bool keepEmptyLast = false;
};

// The lines of a text, split at every "\n". By default one trailing "\r" is dropped from each line, and a
// final "\n" ends the last line instead of starting an empty one, so "" has no line and "a\n" one.
std::vector<std::string_view> textLines(std::string_view text, LineOptions options = {});

// The line without one trailing carriage return.
std::string_view withoutLineEnd(std::string_view line);

// Bytes of the line break that starts at `at` in UTF-8 text: LF, CR, VT, FF, NEL (U+0085), U+2028 and
// U+2029 take their own length (a CR LF pair counts as one break); 0 when none starts there.
std::size_t lineBreakAt(std::string_view text, std::size_t at);

// A value as an error line shows it: whole up to kEchoedLength bytes, else its first kEchoedLength bytes (never
// half a UTF-8 character) and "...", so that a huge value cannot flood the line.
inline constexpr std::size_t kEchoedLength = 40;
std::string echoed(std::string_view value);

}  // namespace tw
