// Checking level text: each line's format, its stored path and its number of solutions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace content {

struct LineCheck {
  bool ok = false;
  std::string reason;  // why the line is bad; empty when ok
  int side = 0;        // when ok
  int difficulty = 0;  // when ok
};

// A line is good when it is a valid path level string whose stored path is its only solution.
LineCheck checkLevelLine(std::string_view line);

struct LineProblem {
  int line = 0;  // counted from 1
  std::string reason;
};

struct TextCheck {
  int levels = 0;  // lines read
  std::vector<LineProblem> problems;
  int minSide = 0, maxSide = 0;
  int minDifficulty = 0, maxDifficulty = 0;
};

// Checks every newline-terminated line of a level file's contents.
TextCheck checkLevelText(std::string_view text);

// "FILE: 300 levels, each with one solution; boards 3x3 to 4x4; difficulty 0 to 15".
std::string summaryLine(std::string_view file, const TextCheck& check);

}  // namespace content
