// The two batch converters over raw resources.
#include "rules/road_batch.h"

#include "rules/random.h"
#include "rules/road_convert.h"
#include "rules/road_shuffle.h"
#include "rules/text_lines.h"

namespace tw::road {

// Turns raw road paths into slide puzzles: convertLevel prepares, shuffles and judges one path,
// and convertResource runs it over a resource's lines and gathers the kept ones. The levels of a
// resource share one Random, so a change in how one level draws shifts the draws of the levels
// after it. resourceRandom seeds each resource by its number, which keeps resources independent of
// the order they run in.
LevelRules convert6x6Rules(int dimension) { return {dimension, 0, 0, false, 5, true}; }

LevelRules convert4x4Rules() { return {4, 1, 1, true, 2, false}; }

LevelResult convertLevel(std::string_view raw, const LevelRules& rules, Random& random) {
  const Grid g = Grid::square(rules.dimension);
  PreparedLevel prepared = prepareLevel(raw, g, rules.emptyCells, random);
  // The answer is passed without a move because the record still takes it below.
  SlidePuzzle puzzle(g, prepared.answer, std::move(prepared.original));
  while (puzzle.randomMove(random, rules.slack)) {
  }
  LevelResult out;
  const int fixed = puzzle.moveCount() ? puzzle.changeSomeObjectsToFixed(rules.fixBlanks) : 0;
  // The limit itself is still allowed: with maxFixed 5, five fixed tiles are kept and six are too
  // many.
  out.verdict = !puzzle.moveCount()      ? LevelVerdict::NoSlide
                : fixed > rules.maxFixed ? LevelVerdict::TooManyFixed
                                         : LevelVerdict::Kept;
  out.record = {0,
                puzzle.moveCount(),
                rules.countsInHeader ? prepared.roadLength : -1,
                rules.countsInHeader ? fixed : -1,
                puzzle.levelData(),
                std::move(prepared.answer),
                puzzle.sliderLevelSolution(),
                std::string(raw)};
  return out;
}

ResourceRun convertResource(std::string_view resource, std::string_view text, const LevelRules& rules, Random& random) {
  ResourceRun run;
  const std::vector<std::string_view> lines = textLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A refused line never reaches convertLevel, so it draws nothing from the random stream.
    if (std::string why = rawLineProblem(lines[i], rules.dimension); !why.empty()) {
      run.problems.push_back(skippedLine(resource, i, why));
      continue;
    }
    LevelResult level = convertLevel(lines[i], rules, random);
    if (level.verdict == LevelVerdict::NoSlide)
      run.problems.push_back(skippedLine(resource, i, "no slide can be made"));
    if (level.verdict != LevelVerdict::Kept) continue;
    level.record.number = static_cast<int>(run.records.size()) + 1;
    run.records.push_back(std::move(level.record));
  }
  return run;
}

std::string skippedLine(std::string_view resource, std::size_t index, std::string_view why) {
  return std::string(resource) + " line " + std::to_string(index + 1) + ": " + std::string(why) + "; skipped";
}

std::string rawResourceName(int dimension, int s) {
  const std::string n = std::to_string(dimension);
  return "RawLevels_" + n + "x" + n + "_S" + std::to_string(s);
}

std::string levelFileName(int dimension, int s) {
  const std::string n = std::to_string(dimension);
  return "Levels_" + n + "x" + n + "_S" + std::to_string(s) + ".txt";
}

Random resourceRandom(std::uint64_t seed, int s) {
  return Random(content::mixSeed(seed, static_cast<std::uint64_t>(s)));
}

}  // namespace tw::road
