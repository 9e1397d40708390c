// The batch converters: each raw path converted, shuffled until no step is possible, untouched tiles
// fixed, and kept when few were fixed: one level at a time or one raw resource (the whole runs are in
// road_runs.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/random.h"
#include "rules/road_lines.h"
#include "rules/road_records.h"
#include "rules/road_tiles.h"

namespace tw::road {

// What differs between the batch converters for one level.
struct LevelRules {
  int dimension = 6;   // N: the side, the step width and N x N cells
  int emptyCells = 0;  // empty cells to pick; 0 takes them from the number of holes
  int slack = 0;       // a shuffle candidate may lower the difference count by this much
  bool fixBlanks = false;
  int maxFixed = 5;            // a level with more fixed two-port tiles is discarded
  bool countsInHeader = true;  // the header gives the road length and the fixed count
};
LevelRules convert6x6Rules(int dimension = 6);
LevelRules convert4x4Rules();

enum class LevelVerdict { Kept, TooManyFixed, NoSlide };
struct LevelResult {
  LevelVerdict verdict = LevelVerdict::NoSlide;
  LevelRecord record;  // filled in every case; its number is left to the caller
};

// One raw path (already checked with rawLineProblem) made into a puzzle, drawing from `random` in order:
// the empty-cell picks, then for each shuffle step the empty cell and the tile to move.
LevelResult convertLevel(std::string_view raw, const LevelRules& rules, Random& random);

// The kept levels of one raw resource, numbered 1, 2, 3 ..., and one line per raw line skipped
// ("RawLevels_6x6_S3 line 17: ..., skipped").
struct ResourceRun {
  std::vector<LevelRecord> records;
  std::vector<std::string> problems;
};
ResourceRun convertResource(std::string_view resource, std::string_view text, const LevelRules& rules, Random& random);

// "RawLevels_6x6_S3 line 17: why; skipped": the log line of a raw line that is not converted (index from 0).
std::string skippedLine(std::string_view resource, std::size_t index, std::string_view why);

// "RawLevels_6x6_S" + s and "Levels_6x6_S" + s + ".txt" for an N x N run.
std::string rawResourceName(int dimension, int s);
std::string levelFileName(int dimension, int s);
// The random stream of raw resource s in a run seeded with `seed`.
Random resourceRandom(std::uint64_t seed, int s);

struct Convert6x6Options {
  int dimension = 6;
  std::uint64_t seed = 0;
  std::vector<int> resources;  // raw resource numbers; empty for 0 ... N x N - 1
  int threads = 1;             // resources converted at once; the output does not depend on it
};

inline constexpr std::string_view kPipeLineRawLevels = "PipeLineRawLevels";
inline constexpr std::string_view kConvert4x4File = "AutoGenSliderPuzzles_1Blank_ChangeFixed.txt";

}  // namespace tw::road
