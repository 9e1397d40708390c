// Splitting a text into lines: one rule for every reader, and what a reader may ask to keep.
#pragma once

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

}  // namespace tw
