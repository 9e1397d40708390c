// Link boards from random fillings: lines grown cell by cell from the most cramped free cell, hugging
// the walls and each other, short leftovers merged into neighbouring lines; the solver keeps the
// fillings whose puzzle has one solution and rates them by its search effort.
#include "rules/link_generator.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/link_levels.h"
#include "rules/link_passes.h"
#include "rules/link_solver.h"
#include "rules/pool.h"

namespace tw::link {

namespace {

// Attempts run in fixed batches, so which attempt's board is taken never depends on timing.
constexpr int kBatch = 256;
// Boards whose uniqueness proof takes longer than this are dropped.
constexpr std::uint64_t kNodeBudget = 2'000'000;

// True when the cells, in line order, touch each other only between neighbours along the line.
bool touchesOnlyAlong(const NeighbourTable& around, const std::deque<int>& line, const std::vector<int>& owner,
                      int id) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    int same = 0;
    for (int q : around[line[i]]) same += owner[q] == id;
    const int expected = line.size() == 1 ? 0 : (i == 0 || i + 1 == line.size()) ? 1 : 2;
    if (same != expected) return false;
  }
  return true;
}

class Filler {
 public:
  Filler(const BoardSpec& spec, content::Rng& rng)
      : spec_(spec), n_(spec.side), around_(Grid::square(n_)), rng_(rng), owner_(n_ * n_, -1) {}

  std::optional<std::string> fill() {
    const int targetPairs = (spec_.minPairs + spec_.maxPairs + 1) / 2;
    const int longest = std::max(spec_.minLine, 2 * n_ * n_ / std::max(targetPairs, 1));
    for (int start = mostCrampedFree(); start >= 0; start = mostCrampedFree()) {
      const int id = static_cast<int>(lines_.size());
      lines_.push_back({start});
      owner_[start] = id;
      grow(id, spec_.minLine + rng_.below(longest - spec_.minLine + 1));
    }
    const int most = spec_.minPairs + rng_.below(spec_.maxPairs - spec_.minPairs + 1);
    if (!mergeLines(most)) return std::nullopt;
    return board();
  }

 private:
  int freeAround(int p) const {
    int free = 0;
    for (int q : around_[p]) free += owner_[q] < 0;
    return free;
  }

  // A free cell with the fewest free neighbours, ties broken at random; -1 when none is left.
  int mostCrampedFree() {
    int best = -1, bestFree = 5, ties = 0;
    for (int p = 0; p < n_ * n_; ++p) {
      if (owner_[p] >= 0) continue;
      const int free = freeAround(p);
      if (free < bestFree) {
        best = p, bestFree = free, ties = 1;
      } else if (free == bestFree && rng_.below(++ties) == 0) {
        best = p;
      }
    }
    return best;
  }

  // Whether line `id` may take free cell q next to its end cell `end`: q touches no other cell of it.
  bool mayTake(int id, int end, int q) const {
    if (owner_[q] >= 0) return false;
    if (spec_.mayTouch) return true;
    for (int r : around_[q]) {
      if (r != end && owner_[r] == id) return false;
    }
    return true;
  }

  void grow(int id, int target) {
    std::deque<int>& line = lines_[id];
    while (static_cast<int>(line.size()) < target) {
      int choices[8], count = 0;
      for (int side = 0; side < 2; ++side) {
        const int end = side == 0 ? line.front() : line.back();
        for (int q : around_[end]) {
          if (mayTake(id, end, q)) choices[count++] = side * 1000 + q;
        }
        if (line.size() == 1) break;
      }
      if (count == 0) return;
      const int pick = pickChoice(choices, count);
      const int q = pick % 1000;
      owner_[q] = id;
      if (pick >= 1000) {
        line.push_back(q);
      } else {
        line.push_front(q);
      }
    }
  }

  // Mostly the most cramped cell, so that lines hug walls and each other; sometimes any.
  int pickChoice(const int* choices, int count) {
    if (rng_.below(4) == 0) return choices[rng_.below(count)];
    int best = choices[0], bestFree = 5, ties = 0;
    for (int i = 0; i < count; ++i) {
      const int free = freeAround(choices[i] % 1000);
      if (free < bestFree) {
        best = choices[i], bestFree = free, ties = 1;
      } else if (free == bestFree && rng_.below(++ties) == 0) {
        best = choices[i];
      }
    }
    return best;
  }

  int lineCount() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const auto& l) { return !l.empty(); }));
  }

  bool hasShortLine() const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& l) { return !l.empty() && static_cast<int>(l.size()) < spec_.minLine; });
  }

  // Joins lines end to end, short ones first, until none is short and at most `most` are left; false
  // when no join is possible before that.
  bool mergeLines(int most) {
    while (hasShortLine() || lineCount() > most) {
      std::vector<std::pair<int, int>> joins;  // (cell at the end of one line, its neighbour ending another)
      bool shortOnly = hasShortLine();
      for (int id = 0; id < static_cast<int>(lines_.size()); ++id) {
        const auto& line = lines_[id];
        if (line.empty() || (shortOnly && static_cast<int>(line.size()) >= spec_.minLine)) continue;
        for (int end : {line.front(), line.back()}) {
          for (int q : around_[end]) {
            const int other = owner_[q];
            if (other != id && isEnd(other, q) && canJoin(id, end, other, q)) joins.emplace_back(end, q);
          }
        }
      }
      if (joins.empty()) {
        if (!shortOnly || ++cuts_ > 4 * n_ * n_ || !cutJoin()) return false;
        continue;
      }
      const auto [end, otherEnd] = joins[rng_.below(static_cast<int>(joins.size()))];
      join(owner_[end], end, owner_[otherEnd], otherEnd);
    }
    return true;
  }

  // A short line whose ends touch only the insides of other lines takes the part of one of them up to
  // the touched cell; the rest of that line stays a line of its own.
  bool cutJoin() {
    struct Cut {
      int shortId, shortEnd, lineId, at, keepFront;
    };
    std::vector<Cut> cuts;
    for (int id = 0; id < static_cast<int>(lines_.size()); ++id) {
      const auto& line = lines_[id];
      if (line.empty() || static_cast<int>(line.size()) >= spec_.minLine) continue;
      for (int end : {line.front(), line.back()}) {
        for (int q : around_[end]) {
          const int other = owner_[q];
          if (other == id || isEnd(other, q)) continue;
          for (int keepFront = 0; keepFront < 2; ++keepFront) {
            if (canCutJoin(id, end, other, q, keepFront)) cuts.push_back({id, end, other, q, keepFront});
          }
        }
      }
    }
    if (cuts.empty()) return false;
    const Cut cut = cuts[rng_.below(static_cast<int>(cuts.size()))];
    splitAt(cut.lineId, cut.at, cut.keepFront);
    join(owner_[cut.at], cut.at, cut.shortId, cut.shortEnd);
    return true;
  }

  // Splits line `id` after (keepFront) or before cell `at`, so that `at` ends the part that keeps the id.
  void splitAt(int id, int at, int keepFront) {
    std::deque<int>& line = lines_[id];
    const auto pos = std::find(line.begin(), line.end(), at);
    std::deque<int> rest;
    if (keepFront) {
      rest.assign(pos + 1, line.end());
      line.erase(pos + 1, line.end());
    } else {
      rest.assign(line.begin(), pos);
      line.erase(line.begin(), pos);
    }
    const int restId = static_cast<int>(lines_.size());
    for (int p : rest) owner_[p] = restId;
    lines_.push_back(std::move(rest));
  }

  bool canCutJoin(int shortId, int shortEnd, int id, int at, int keepFront) {
    const auto saved = lines_;
    const auto savedOwner = owner_;
    splitAt(id, at, keepFront);
    const bool ok = canJoin(id, at, shortId, shortEnd);
    lines_ = saved;
    owner_ = savedOwner;
    return ok;
  }

  bool isEnd(int id, int cell) const { return lines_[id].front() == cell || lines_[id].back() == cell; }

  // Line `b` appended to line `a`: a runs to its end cell `aEnd`, b starts at its end cell `bEnd`.
  std::deque<int> joined(int a, int aEnd, int b, int bEnd) const {
    std::deque<int> line = lines_[a];
    if (line.back() != aEnd) std::reverse(line.begin(), line.end());
    std::deque<int> tail = lines_[b];
    if (tail.front() != bEnd) std::reverse(tail.begin(), tail.end());
    line.insert(line.end(), tail.begin(), tail.end());
    return line;
  }

  bool canJoin(int a, int aEnd, int b, int bEnd) {
    if (spec_.mayTouch) return true;
    const std::deque<int> line = joined(a, aEnd, b, bEnd);
    for (int p : lines_[b]) owner_[p] = a;
    const bool ok = touchesOnlyAlong(around_, line, owner_, a);
    for (int p : lines_[b]) owner_[p] = b;
    return ok;
  }

  void join(int a, int aEnd, int b, int bEnd) {
    lines_[a] = joined(a, aEnd, b, bEnd);
    for (int p : lines_[b]) owner_[p] = a;
    lines_[b].clear();
  }

  std::optional<std::string> board() const {
    std::string solved(n_ * n_, kEmpty);
    int colour = 0;
    for (const std::deque<int>& line : lines_) {
      if (line.empty()) continue;
      if (colour == kColourCount) return std::nullopt;
      for (int p : line) solved[p] = static_cast<char>('a' + colour);
      solved[line.front()] = solved[line.back()] = static_cast<char>('A' + colour);
      ++colour;
    }
    return solved;
  }

  const BoardSpec& spec_;
  int n_;
  const NeighbourTable around_;
  content::Rng& rng_;
  std::vector<int> owner_;
  std::vector<std::deque<int>> lines_;
  int cuts_ = 0;
};

int pairsOf(const std::string& solved) {
  return static_cast<int>(std::count_if(solved.begin(), solved.end(), isUpper)) / 2;
}

bool rowsHoldEmpty(const std::string& puzzle) {
  const int n = boardSide(puzzle.size());
  for (int r = 0; r < n; ++r) {
    if (puzzle.substr(r * n, n).find(kEmpty) == std::string::npos) return false;
  }
  return true;
}

// The same key for a board and its rotations, reflections and colour renamings.
std::string canonicalKey(const std::string& solved) {
  const int n = boardSide(solved.size());
  std::string best;
  for (int symmetry = 0; symmetry < 8; ++symmetry) {
    std::string turned(solved.size(), kEmpty);
    for (int k = 0; k < n * n; ++k) {
      int r = k / n, c = k % n;
      if (symmetry & 4) c = n - 1 - c;
      for (int t = 0; t < (symmetry & 3); ++t) std::tie(r, c) = std::pair(c, n - 1 - r);
      turned[r * n + c] = solved[k];
    }
    char rename[kColourCount];
    std::fill(std::begin(rename), std::end(rename), 0);
    char next = 'a';
    for (char& ch : turned) {
      char& to = rename[colourIndex(ch)];
      if (to == 0) to = next++;
      ch = to;
    }
    if (best.empty() || turned < best) best = std::move(turned);
  }
  return best;
}

bool effortOrder(const RatedBoard& a, const RatedBoard& b) {
  if (a.effort != b.effort) return a.effort < b.effort;
  if (a.pairs != b.pairs) return a.pairs > b.pairs;
  return a.solved < b.solved;
}

}  // namespace

std::optional<std::string> randomFilling(const BoardSpec& spec, content::Rng& rng) {
  if (spec.side < 2) return std::nullopt;
  return Filler(spec, rng).fill();
}

bool linesTouchOnlyAlongThemselves(const std::string& solved) {
  const int n = boardSide(solved.size());
  if (n * n != static_cast<int>(solved.size())) return false;
  const Grid grid = Grid::square(n);
  for (int k = 0; k < grid.cells; ++k) {
    const int right = grid.neighbour(k, Direction::Right), down = grid.neighbour(k, Direction::Down);
    if (right >= 0 && down >= 0 && toLower(solved[k]) == toLower(solved[right]) &&
        toLower(solved[k]) == toLower(solved[down]) &&
        toLower(solved[k]) == toLower(solved[grid.neighbour(down, Direction::Right)])) {
      return false;
    }
  }
  for (int colour = 0; colour < kColourCount; ++colour) {
    const char dot = static_cast<char>('A' + colour);
    const int first = static_cast<int>(solved.find(dot));
    if (first < 0) continue;
    const int cells = static_cast<int>(
        std::count_if(solved.begin(), solved.end(), [&](char c) { return toUpper(c) == dot; }));
    // Walk from the first dot: every cell must have exactly one way on, and the walk must cover the colour.
    int previous = -1, current = first, walked = 1;
    for (;;) {
      int next = -1, ways = 0;
      for (int q : grid.around(current)) {
        if (q != previous && toUpper(solved[q]) == dot) next = q, ++ways;
      }
      if (ways == 0) break;
      if (ways > 1) return false;
      previous = current, current = next, ++walked;
      if (solved[current] == dot) break;
    }
    if (solved[current] != dot || current == first || walked != cells) return false;
  }
  return true;
}

std::optional<RatedBoard> tryMakeBoard(const BoardSpec& spec, content::Rng& rng) {
  const std::optional<std::string> solved = randomFilling(spec, rng);
  if (!solved) return std::nullopt;
  const int pairs = pairsOf(*solved);
  if (pairs < spec.minPairs || pairs > spec.maxPairs) return std::nullopt;
  const std::string puzzle = puzzleOf(*solved);
  if (spec.rowsNeedEmpty && !rowsHoldEmpty(puzzle)) return std::nullopt;
  if (!linesTouchOnlyAlongThemselves(*solved)) return std::nullopt;
  if (GoodLevelWalk walk; !walk.CheckIsGoodLevel(*solved)) return std::nullopt;
  const SolveResult result = rateLinks(puzzle, kNodeBudget);
  if (result.count != 1 || result.capped || result.solution != *solved) return std::nullopt;
  return RatedBoard{*solved, pairs, result.analyses};
}

std::vector<RatedBoard> generatePool(const BoardSpec& spec, int count, std::uint64_t seed, int threads,
                                     const std::function<void(int)>& progress) {
  std::vector<RatedBoard> pool;
  std::unordered_set<std::string> seen;
  std::vector<std::optional<RatedBoard>> batch(kBatch);
  WorkerPool workers(std::min(threads, kBatch));
  for (int first = 0; static_cast<int>(pool.size()) < count && first < spec.maxAttempts; first += kBatch) {
    workers.run(kBatch, [&](int i) {
      content::Rng rng(content::mixSeed(seed, static_cast<std::uint64_t>(first + i)));
      batch[i] = tryMakeBoard(spec, rng);
    });
    for (auto& board : batch) {
      if (!board || static_cast<int>(pool.size()) >= count) continue;
      if (seen.insert(canonicalKey(board->solved)).second) pool.push_back(std::move(*board));
    }
    if (progress) progress(static_cast<int>(pool.size()));
  }
  std::sort(pool.begin(), pool.end(), effortOrder);
  return pool;
}

std::vector<RatedBoard> spreadPick(const std::vector<RatedBoard>& pool, int count) {
  std::vector<RatedBoard> picked;
  if (pool.empty() || count <= 0) return picked;
  const std::size_t last = pool.size() - 1;
  for (int i = 0; i < count; ++i) {
    picked.push_back(pool[count == 1 ? 0 : last * i / (count - 1)]);
  }
  return picked;
}

}  // namespace tw::link

namespace tw::link {

namespace {

// The pools behind the collections: sizes, pair ranges, and how many boards each collection takes.
struct PoolPlan {
  BoardSpec spec;
  int take = 0;  // boards the collection takes from the pool
  int pool = 0;  // boards generated, so the picks can spread over a range of effort
};

BoardSpec sized(int side, int minPairs, int maxPairs, bool rowsNeedEmpty) {
  BoardSpec spec;
  spec.side = side;
  spec.minPairs = minPairs;
  spec.maxPairs = maxPairs;
  spec.rowsNeedEmpty = rowsNeedEmpty;
  return spec;
}

std::vector<PoolPlan> linkLevelsPlan() {
  // Larger boards get larger pools, so that enough of them are no easier than the size before.
  return {{sized(5, 3, 6, true), 10, 40},
          {sized(6, 4, 7, true), 10, 80},
          {sized(7, 5, 9, true), 10, 160},
          {sized(8, 6, 10, true), 10, 240},
          {sized(9, 7, 12, true), 10, 320}};
}

PoolPlan linkLevels7x7Plan() { return {sized(7, 5, 9, false), 120, 360}; }

PoolPlan dunmerePlan() { return {sized(9, 7, 12, false), 120, 360}; }

// The boards of one plan, with effort rising. With a `floor`, they are no easier than it where the pool
// allows, and come from the easier half of those, so that difficulty climbs slowly from size to size.
std::vector<RatedBoard> pickFrom(const PoolPlan& plan, std::uint64_t seed, int threads,
                                 std::optional<std::uint64_t> floor, const std::function<void(int)>& progress) {
  std::vector<RatedBoard> pool = generatePool(plan.spec, plan.pool, seed, threads, progress);
  if (!floor) return spreadPick(pool, plan.take);
  const auto harder = std::find_if(pool.begin(), pool.end(), [&](const RatedBoard& b) { return b.effort >= *floor; });
  if (pool.end() - harder >= plan.take) pool.erase(pool.begin(), harder);
  pool.resize(std::max<std::size_t>(std::min<std::size_t>(plan.take, pool.size()), pool.size() / 2));
  return spreadPick(pool, plan.take);
}

std::string lineFormText(const std::vector<RatedBoard>& boards) {
  std::string text;
  for (std::size_t i = 0; i < boards.size(); ++i) text += lineFormRecord(static_cast<int>(i) + 1, boards[i].solved);
  return text;
}

int planTotal(const std::vector<PoolPlan>& plans) {
  int total = 0;
  for (const PoolPlan& plan : plans) total += plan.pool;
  return total;
}

// Makes the boards of consecutive plans, each stream seeded apart, reporting found boards over `total`.
class PlanRunner {
 public:
  PlanRunner(std::uint64_t seed, int threads, int total, const std::function<void(int, int)>& progress)
      : seed_(seed), threads_(threads), total_(total), progress_(progress) {}

  std::vector<RatedBoard> run(const PoolPlan& plan, std::uint64_t stream, std::optional<std::uint64_t> floor) {
    const int before = done_;
    auto boards = pickFrom(plan, mixSeed(seed_, stream), threads_, floor, [&](int found) {
      if (progress_) progress_(before + found, total_);
    });
    done_ = before + plan.pool;
    return boards;
  }

 private:
  static std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream) { return content::mixSeed(seed, stream); }
  std::uint64_t seed_;
  int threads_;
  int total_;
  int done_ = 0;
  const std::function<void(int, int)>& progress_;
};

std::vector<RatedBoard> linkLevelsWith(PlanRunner& runner) {
  std::vector<RatedBoard> boards;
  std::uint64_t floor = 0;
  std::uint64_t stream = 1;
  for (const PoolPlan& plan : linkLevelsPlan()) {
    for (RatedBoard& board : runner.run(plan, stream++, floor)) boards.push_back(std::move(board));
    floor = boards.back().effort;
  }
  return boards;
}

}  // namespace

LinkCollections makeLinkCollections(std::uint64_t seed, int threads, const std::function<void(int, int)>& progress) {
  const int total = planTotal(linkLevelsPlan()) + linkLevels7x7Plan().pool + dunmerePlan().pool;
  PlanRunner runner(seed, threads, total, progress);
  LinkCollections collections;
  const std::vector<RatedBoard> levels = linkLevelsWith(runner);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    collections.linkLevels += rowFormRecord(static_cast<int>(i) + 1, levels[i].solved);
  }
  collections.linkLevels7x7 = lineFormText(runner.run(linkLevels7x7Plan(), 10, std::nullopt));
  collections.dunmere9x9 = lineFormText(runner.run(dunmerePlan(), 11, std::nullopt));
  return collections;
}

}  // namespace tw::link
