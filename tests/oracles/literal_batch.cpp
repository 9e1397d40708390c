// One batch level step by step with strings and lists, as a designer would write it first.
#include "oracles/literal_batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/road_convert.h"
#include "rules/road_random_range.h"

namespace tw::road {

namespace {

// The port walk: for each code in turn, the whole raw path from its first cell.
std::string literalAnswer(std::string_view raw, const Grid& g) {
  std::vector<char> previous(g.cells, '#'), next(g.cells, '#');
  // With no 'A' the walk is skipped and every cell stays '#' on both sides, as cells off the path
  // do.
  if (raw.find('A') != std::string_view::npos) {
    int a = -1;
    // The codes as numbers: on an 8x8 board the last one, 'A' + 62, is the last a char can hold.
    for (int c = 'A'; c < 'A' + g.cells - 1; ++c) {
      for (int j = 0; j < g.cells; ++j) {
        if (static_cast<unsigned char>(raw[j]) != c) continue;
        if (a >= 0) {
          // `a` is the cell walked just before `j`. With a step of 4, going from cell 0 to cell 4
          // gives d = 4, so next[0] becomes 'D' and previous[4] becomes 'U'.
          const int d = j - a;
          if (d == g.step) next[a] = 'D', previous[j] = 'U';
          if (d == -g.step) next[a] = 'U', previous[j] = 'D';
          if (d == 1) next[a] = 'R', previous[j] = 'L';
          if (d == -1) next[a] = 'L', previous[j] = 'R';
        }
        a = j;
      }
    }
  }
  std::string layout(g.cells, '#');
  for (int k = 0; k < g.cells; ++k) layout[k] = tileCodeFor(previous[k], next[k]);
  return layout;
}

// The state of one shuffle. RandomMove makes at most one slide per call until it clears
// RunRanDomMove, and notes each slide in the board list, the solution text and the move list,
// which have to agree.
struct LiteralShuffle {
  Grid g;
  std::string LevelData, OriginalLevelData, SliderLevelSolution;
  std::vector<std::string> previousPositionAll, previousMoves;
  int differenceWithOriginal = 0, previousBlankPosition = -1, moveCount = 0;
  bool RunRanDomMove = true;

  std::string afterSlide(int empty, int tile) const {
    std::string copy = LevelData;
    copy[empty] = LevelData[tile];
    copy[tile] = '#';
    return copy;
  }

  int CheckDifferenceThanOriginal(int empty, int tile) const {
    if (tile < 0 || tile > g.cells - 1) return -1;
    const std::string copy = afterSlide(empty, tile);
    int count = 0;
    for (int k = 0; k < g.cells; ++k) count += copy[k] != OriginalLevelData[k];
    return count;
  }

  bool CheckIfInpreviousPositionAll(int empty, int tile) const {
    const std::string copy = afterSlide(empty, tile);
    return std::find(previousPositionAll.begin(), previousPositionAll.end(), copy) != previousPositionAll.end();
  }

  // Slides are recorded as from:to but looked up as empty:tile, so a match means this slide would
  // undo an earlier one. After a slide from 5 to 6, the record "5:6" bars a slide from 6 back to
  // 5.
  bool CheckIfInpreviousMoves(int empty, int tile) const {
    const std::string record = std::to_string(empty) + ":" + std::to_string(tile);
    return std::find(previousMoves.begin(), previousMoves.end(), record) != previousMoves.end();
  }

  std::vector<int> candidates(int v, std::string_view codes, int slack) const {
    std::vector<int> out;
    for (int m : {v + 1, v - 1, v + g.step, v - g.step}) {
      // checkConnected has to come first: m can be off the board, -1 when v is 0, and LevelData[m]
      // is read next. The last test allows a drop of at most `slack` below the highest difference
      // so far: with 4 and a slack of 1, a count of 3 passes and 2 does not.
      if (checkConnected(g, v, m) && codes.find(LevelData[m]) != std::string_view::npos &&
          !CheckIfInpreviousMoves(v, m) && !CheckIfInpreviousPositionAll(v, m) &&
          CheckDifferenceThanOriginal(v, m) >= differenceWithOriginal - slack)
        out.push_back(m);
    }
    return out;
  }

  void RandomMove(Random& random, int slack) {
    std::vector<int> nextToTile, empty;
    for (int k = 0; k < g.cells; ++k) {
      if (LevelData[k] != '#') continue;
      if (checkNextSlideItem(LevelData, g, k)) nextToTile.push_back(k);
      empty.push_back(k);
    }
    if (empty.empty()) {
      RunRanDomMove = false;
      return;
    }
    // The draws have to match the fast shuffle's: none without an empty cell, one when the chosen
    // cell has no candidate, two for a slide.
    const std::vector<int>& from = nextToTile.empty() ? empty : nextToTile;
    const int v = from[randomRange(random, 0, static_cast<int>(from.size()))];
    const std::vector<int> twoPort = candidates(v, "HVWXYZ", slack);
    const std::vector<int> blank = candidates(v, "B", slack);
    int m;
    if (!twoPort.empty()) {
      m = twoPort[randomRange(random, 0, static_cast<int>(twoPort.size()))];
    } else if (!blank.empty()) {
      m = blank[randomRange(random, 0, static_cast<int>(blank.size()))];
    } else {
      RunRanDomMove = false;
      return;
    }
    previousBlankPosition = v;
    LevelData[v] = LevelData[m];
    LevelData[m] = '#';
    previousPositionAll.push_back(LevelData);
    SliderLevelSolution += std::to_string(m) + ":" + std::to_string(v) + ",";
    previousMoves.push_back(std::to_string(m) + ":" + std::to_string(v));
    // The slide is already made, so m holds '#' and the compared copy has both v and m empty. The
    // maximum keeps the mark from falling.
    differenceWithOriginal = std::max(differenceWithOriginal, CheckDifferenceThanOriginal(v, m));
    ++moveCount;
  }

  // Rebuilds the move records from the solution text and looks for `cell` in each.
  bool NoMoveRecord(int cell) const {
    // Needs at least one recorded slide, as std::stoi throws on an empty record. Cells are
    // compared as numbers, so cell 1 is not found in "11:12".
    const std::string records = SliderLevelSolution.substr(0, SliderLevelSolution.size() - 1);
    std::size_t start = 0;
    while (start <= records.size()) {
      std::size_t comma = records.find(',', start);
      if (comma == std::string::npos) comma = records.size();
      const std::string record = records.substr(start, comma - start);
      const std::size_t colon = record.find(':');
      if (std::stoi(record.substr(0, colon)) == cell || std::stoi(record.substr(colon + 1)) == cell) return false;
      start = comma + 1;
    }
    return true;
  }

  int ChangeSomeObjectsToFixed(bool fixBlanks) {
    const std::string_view codes = fixBlanks ? "BHVWXYZ" : "HVWXYZ";
    int fixed = 0;
    for (int k = 0; k < g.cells; ++k) {
      // An equal code is not enough to fix a tile, since another tile of the same code may have
      // slid in; the cell must also be in no move record.
      if (codes.find(LevelData[k]) == std::string_view::npos || LevelData[k] != OriginalLevelData[k] ||
          !NoMoveRecord(k))
        continue;
      if (LevelData[k] != 'B') ++fixed;
      LevelData[k] = static_cast<char>(OriginalLevelData[k] - 'A' + 'a');
    }
    return fixed;
  }
};

}  // namespace

LevelResult literalConvertLevel(std::string_view raw, const LevelRules& rules, Random& random) {
  const Grid g = Grid::square(rules.dimension);
  const std::string answer = literalAnswer(raw, g);
  const int length = roadLength(answer);
  const int empties = rules.emptyCells > 0 ? rules.emptyCells : emptyCellsForHoles(g.cells - length);
  const std::vector<int> picks = pickEmptyCells(emptyCellCandidates(answer, g), empties, random);

  LiteralShuffle s{g, placeBlanks(answer, picks), "", "", {}, {}};
  s.OriginalLevelData = s.LevelData;
  // The starting board counts as seen, so no slide returns to it. As no board may come twice, the
  // loop below ends.
  s.previousPositionAll.push_back(s.LevelData);
  while (s.RunRanDomMove) s.RandomMove(random, rules.slack);

  LevelResult out;
  const int fixed = s.moveCount ? s.ChangeSomeObjectsToFixed(rules.fixBlanks) : 0;
  // A fixed count equal to maxFixed is still kept.
  out.verdict = !s.moveCount             ? LevelVerdict::NoSlide
                : fixed > rules.maxFixed ? LevelVerdict::TooManyFixed
                                         : LevelVerdict::Kept;
  out.record = {0,
                s.moveCount,
                rules.countsInHeader ? length : -1,
                rules.countsInHeader ? fixed : -1,
                s.LevelData,
                answer,
                s.SliderLevelSolution,
                std::string(raw)};
  return out;
}

}  // namespace tw::road
