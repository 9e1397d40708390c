// Generated level series: boards of 4x4 and smaller are few enough to list whole and deal out in a shuffled
// order; larger boards come from seeded attempts of the pack generator, one class of board shapes per index.
#include "rules/daily_levels.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "rules/checker.h"
#include "rules/packs.h"
#include "rules/solver.h"
#include "rules/text_lines.h"

namespace tw::content {

namespace {

// The largest board whose every unique level is listed rather than searched for.
constexpr int kListedSide = 4;
// Attempts per level on larger boards before the search gives up, some seconds in: far more than any level of
// the dates and numbers tested needs. Most attempts are turned away by their shape before any solving.
constexpr int kMaxAttempts = 2'000'000;
// Shapes with more covering paths than this from their dead end are passed over: they are seldom unique, and
// counting their paths is most of the search's time.
constexpr int kPathCap = 200;

struct PackBand {
  int pack;
  LevelBand band;
};

// The difficulty each pack's shipped levels of each size span (a test holds them to the shipped files).
constexpr std::array<PackBand, 9> kPackBands{{
    {1, {3, 5, 9}},
    {1, {4, 9, 11}},
    {2, {4, 11, 29}},
    {2, {5, 16, 21}},
    {3, {5, 21, 37}},
    {4, {5, 39, 167}},
    {4, {6, 25, 63}},
    {5, {6, 65, 366}},
    {6, {6, 412, 1532}},
}};

// Monday to Sunday: the packs' bands at 4x4, 5x5 and 6x6 from the easiest, Extreme left out; where two packs'
// bands meet at one difficulty, the later day starts one above.
constexpr std::array<LevelBand, 7> kDailyBands{{
    {4, 9, 11},    // Practice
    {4, 12, 29},   // Entrance
    {5, 16, 21},   // Entrance
    {5, 22, 37},   // Easy
    {5, 39, 167},  // Medium
    {6, 25, 63},   // Medium
    {6, 65, 366},  // Hard
}};

std::int64_t positiveMod(std::int64_t value, std::int64_t modulus) {
  const std::int64_t rest = value % modulus;
  return rest < 0 ? rest + modulus : rest;
}

// The packs' own check: exactly one solution, and the difficulty the band asks for.
bool provenInBand(const RatedLevel& rated, const LevelBand& band) {
  const LineCheck check = checkLevelLine(formatLevel(rated.level), true);
  return check.ok && check.unique && check.side == band.side && check.difficulty == rated.difficulty &&
         check.difficulty >= band.minDifficulty && check.difficulty <= band.maxDifficulty;
}

// Every unique level of an n x n board (n <= kListedSide) that spans the board and is more than half cells,
// one per canonical key, in key order.
std::vector<RatedLevel> listAllLevels(int n) {
  std::vector<RatedLevel> levels;
  std::unordered_set<std::string> seen;
  const CellMask all = BoardMasks::of(n).all;
  for (CellMask cells = 1; cells <= all; ++cells) {
    if (2 * popcount(cells) <= n * n || !spansBoard(n, cells)) continue;
    for (CellMask starts = cells; starts; starts &= starts - 1) {
      SolveResult solved = solve(n, cells, lowestCell(starts), 2);
      if (solved.solutions != 1) continue;
      RatedLevel rated;
      rated.level = Level{n, cells, std::move(solved.paths.front())};
      rated.key = canonicalKey(rated.level);
      if (!seen.insert(rated.key).second) continue;
      rated.difficulty = levelDifficulty(rated.level);
      levels.push_back(std::move(rated));
    }
  }
  std::sort(levels.begin(), levels.end(), [](const RatedLevel& a, const RatedLevel& b) { return a.key < b.key; });
  return levels;
}

const std::vector<RatedLevel>& allLevels(int n) {
  static const std::array<std::vector<RatedLevel>, kListedSide + 1> lists = [] {
    std::array<std::vector<RatedLevel>, kListedSide + 1> made;
    for (int side = 1; side <= kListedSide; ++side) made[side] = listAllLevels(side);
    return made;
  }();
  return lists.at(n);
}

// The band's unshipped listed levels, in key order.
std::vector<const RatedLevel*> listedBand(const LevelBand& band, const ShippedLevels& shipped) {
  std::vector<const RatedLevel*> levels;
  for (const RatedLevel& rated : allLevels(band.side)) {
    if (rated.difficulty >= band.minDifficulty && rated.difficulty <= band.maxDifficulty &&
        !shipped.contains(rated.key))
      levels.push_back(&rated);
  }
  return levels;
}

// Where each cell goes under each symmetry, for every board side.
struct SymmetryTable {
  std::array<std::array<std::array<std::uint8_t, 64>, 8>, kMaxSide + 1> cell{};
  SymmetryTable() {
    for (int n = 1; n <= kMaxSide; ++n)
      for (int symmetry = 0; symmetry < 8; ++symmetry)
        for (int c = 0; c < n * n; ++c) cell[n][symmetry][c] = static_cast<std::uint8_t>(transformCell(n, c, symmetry));
  }
};

// The same number for a board's shapes under rotation, reflection and shift: the least of its eight turned
// masks, each moved to the top left corner.
std::uint64_t canonicalShape(int n, CellMask cells) {
  static const SymmetryTable table;
  const CellMask rowMask = bit(n) - 1;
  std::uint64_t best = ~std::uint64_t{0};
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    CellMask turned = 0;
    for (CellMask m = cells; m; m &= m - 1) turned |= bit(table.cell[n][symmetry][lowestCell(m)]);
    CellMask columns = 0;
    for (int r = 0; r < n; ++r) columns |= (turned >> (r * n)) & rowMask;
    // Every cell lies at or right of the leftmost column, so one shift moves rows and columns alike.
    const CellMask moved = turned >> ((lowestCell(turned) / n) * n + lowestCell(columns));
    best = std::min(best, moved);
  }
  return best;
}

// Which of the kDistinctRun classes a board's shape falls in. Equal levels have equal shapes, so levels of
// different classes always differ.
int shapeClass(int n, CellMask cells) {
  std::uint64_t state = canonicalShape(n, cells);
  return static_cast<int>(splitmix64(state) % kDistinctRun);
}

std::optional<RatedLevel> searchedLevel(const LevelBand& band, std::uint64_t levelSeed, std::int64_t index,
                                        const ShippedLevels& shipped, const SeriesSearch& search) {
  const PoolSpec pool = poolSpecFor(band.side);
  const auto [minHoles, maxHoles] = search.extraHoles.value_or(std::pair{pool.minExtraHoles, pool.maxExtraHoles});
  const int wanted = static_cast<int>(positiveMod(index, kDistinctRun));
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    Rng rng(mixSeed(levelSeed, static_cast<std::uint64_t>(attempt)));
    const int holes = minHoles + rng.below(maxHoles - minHoles + 1);
    const std::optional<BoardShape> shape = pickShape(band.side, holes, rng);
    if (!shape || (search.spreadShapes && shapeClass(band.side, shape->cells) != wanted)) continue;
    // Every unique start in a random order: the hard bands are rare enough that each start counts.
    for (CellMask starts = uniqueStarts(*shape, kPathCap); starts;) {
      const int start = randomCellOf(starts, rng);
      starts &= ~bit(start);
      // A budget of the band's top: a level harder than that stops its rating early.
      std::optional<RatedLevel> rated = rateStart(*shape, start, static_cast<std::uint64_t>(band.maxDifficulty));
      if (!rated || rated->difficulty < band.minDifficulty || shipped.contains(rated->key)) continue;
      if (provenInBand(*rated, band)) return rated;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<LevelBand> packBand(int pack, int side) {
  for (const PackBand& entry : kPackBands)
    if (entry.pack == pack && entry.band.side == side) return entry.band;
  return std::nullopt;
}

LevelBand endlessBand(int pack) {
  LevelBand largest;
  for (const PackBand& entry : kPackBands)
    if (entry.pack == pack && entry.band.side > largest.side) largest = entry.band;
  return largest;
}

LevelBand dailyBand(int weekday) { return kDailyBands.at(static_cast<std::size_t>(positiveMod(weekday, 7))); }

ShippedLevels ShippedLevels::fromTexts(const std::vector<std::string_view>& packTexts) {
  ShippedLevels shipped;
  for (std::string_view text : packTexts) {
    for (std::string_view line : textLines(text)) {
      const ParsedLevel parsed = parseLevel(line);
      if (parsed.level) shipped.keys_.insert(canonicalKey(*parsed.level));
    }
  }
  return shipped;
}

std::optional<RatedLevel> bandLevel(const LevelBand& band, std::uint64_t series, std::int64_t index,
                                    const ShippedLevels& shipped, std::uint64_t seed, const SeriesSearch& search) {
  const std::uint64_t seriesSeed = mixSeed(seed, series);
  if (band.side >= 1 && band.side <= kListedSide) {
    std::vector<const RatedLevel*> levels = listedBand(band, shipped);
    if (levels.empty()) return std::nullopt;
    // A shuffle of the listed levels, dealt out in turn: a repeat only after all have come once.
    Rng rng(seriesSeed);
    for (int i = static_cast<int>(levels.size()) - 1; i > 0; --i) std::swap(levels[i], levels[rng.below(i + 1)]);
    const RatedLevel& chosen = *levels[positiveMod(index, static_cast<std::int64_t>(levels.size()))];
    if (!provenInBand(chosen, band)) return std::nullopt;
    return chosen;
  }
  if (band.side != 5 && band.side != 6) return std::nullopt;
  return searchedLevel(band, mixSeed(seriesSeed, static_cast<std::uint64_t>(index)), index, shipped, search);
}

std::optional<int> listedBandSize(const LevelBand& band, const ShippedLevels& shipped) {
  if (band.side < 1 || band.side > kListedSide) return std::nullopt;
  return static_cast<int>(listedBand(band, shipped).size());
}

std::optional<RatedLevel> dailyLevel(const CalendarDate& date, const ShippedLevels& shipped, std::uint64_t seed) {
  const std::int64_t days = daysSinceEpoch(date);
  const int day = weekday(date);
  // Weeks from the Monday on or before 1970-01-01; the same weekday of consecutive weeks takes consecutive
  // indices of that weekday's series.
  const std::int64_t week = (days + 3 - day) / 7;
  return bandLevel(dailyBand(day), static_cast<std::uint64_t>(1 + day), week, shipped, seed);
}

std::optional<RatedLevel> endlessLevel(int pack, std::int64_t number, const ShippedLevels& shipped,
                                       std::uint64_t seed) {
  if (pack < 1 || pack > kPackCount || number < kFirstEndlessLevel) return std::nullopt;
  // Extreme's shipped levels take nearly every board of its band with one or two extra holes; the others have
  // three to five, and too few for every shape class to hold one.
  const SeriesSearch search = pack == 6 ? SeriesSearch{false, std::pair{3, 5}} : SeriesSearch{};
  return bandLevel(endlessBand(pack), static_cast<std::uint64_t>(100 + pack), number - kFirstEndlessLevel, shipped,
                   seed, search);
}

}  // namespace tw::content
