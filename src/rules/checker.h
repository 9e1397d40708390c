// Checking level text: each line's format, its stored path and its number of solutions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw::content {

struct LineCheck {
  bool ok = false;
  std::string reason;   // why the line is bad; empty when ok
  bool unique = false;  // when ok: the stored path is the only solution
  int side = 0;         // when ok
  int difficulty = 0;   // when ok
};

// A line is good when it is a valid path level string; with requireUnique, its stored path must also be its
// only solution (what the shipped packs promise).
LineCheck checkLevelLine(std::string_view line, bool requireUnique = true);

struct LineProblem {
  int line = 0;  // counted from 1
  std::string reason;
};

struct TextCheck {
  int levels = 0;     // lines read
  int ambiguous = 0;  // good levels with more than one solution
  std::vector<LineProblem> problems;
  int minSide = 0, maxSide = 0;
  int minDifficulty = 0, maxDifficulty = 0;
};

// Checks every newline-terminated line of a level file's contents.
TextCheck checkLevelText(std::string_view text, bool requireUnique = true);

// "FILE: 300 levels, each with one solution; boards 3x3 to 4x4; difficulty 0 to 15".
std::string summaryLine(std::string_view file, const TextCheck& check);

}  // namespace tw::content
