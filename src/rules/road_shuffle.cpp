// The shuffle with its records kept in hash sets and bit masks, and the difference count kept up to date
// slide by slide; it makes exactly the decisions of the plain list-based shuffle (literal_batch.h).
#include "rules/road_shuffle.h"

#include <cassert>
#include <charconv>
#include <cstring>

#include "rules/road_random_range.h"

namespace tw::road {

namespace {

// Shuffles a road layout by sliding tiles into empty cells, never returning to a layout already
// seen. Beside the layout text the puzzle keeps summaries of it: a hash, a mask of empty cells and
// a count of cells that differ from the unshuffled layout. Candidate slides are judged by const
// queries that work out only the two changed cells; applySlide then updates the text, the
// summaries and the records together. Fixing tiles edits the text directly and so recomputes the
// hash and count afterwards. Masks are single 64-bit words, which is what limits a board to 64
// cells.
constexpr std::uint64_t bit(int cell) { return std::uint64_t{1} << cell; }

// One odd weight per cell for the layout hash (a fixed splitmix64 sequence).
constexpr std::array<std::uint64_t, 64> kCellWeights = [] {
  // Multiplying by an odd number loses nothing modulo 2^64, so changing one cell's character
  // always changes the sum.
  std::array<std::uint64_t, 64> w{};
  std::uint64_t state = 0x5EED0F0ADull;
  for (auto& x : w) x = splitmix64(state) | 1;
  return w;
}();

// Slots are picked by the low bits, which are weak in the plain sum: with odd weights its lowest
// bit is just the parity of the characters' sum, the same for every layout a slide can reach.
// Folding the high bits down spreads the entries.
std::uint64_t spread(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

}  // namespace

// Cell numbers grow downward while y grows upward: from 5 to 9 on rows of 4, t is -4 and the
// result is {0, -1}. The row test comes before the -1 test, so on rows one cell wide a step to the
// next cell counts as down.
Vec2 displayStep(int from, int to, int step) {
  const int t = from - to;
  if (t == -step) return {0, -1};
  if (t == -1) return {1, 0};
  if (t == step) return {0, 1};
  return {-1, 0};
}

// The slot count starts at 64 and only doubles, so it stays a power of two and size - 1 works as a
// mask.
LayoutSet::LayoutSet(int cells) : cells_(cells), slots_(64) { arena_.reserve(32 * static_cast<std::size_t>(cells)); }

std::uint64_t LayoutSet::hashOf(std::string_view layout) const {
  std::uint64_t h = 0;
  for (int k = 0; k < cells_; ++k) h += kCellWeights[k] * static_cast<unsigned char>(layout[k]);
  return h;
}

// Only one term of the sum changes. Unsigned wraparound keeps the result right when `after` is
// smaller than `before`.
std::uint64_t LayoutSet::rehash(std::uint64_t hash, int cell, char before, char after) const {
  return hash + kCellWeights[cell] * (static_cast<std::uint64_t>(static_cast<unsigned char>(after)) -
                                      static_cast<unsigned char>(before));
}

// Linear probing that ends because at least half the slots are free. The stored characters are
// compared after the hash, so two layouts with equal hashes are still told apart.
std::size_t LayoutSet::find(std::string_view layout, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = spread(hash) & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.index == 0) return i;
    if (slot.hash == hash &&
        std::memcmp(&arena_[(slot.index - 1) * static_cast<std::size_t>(cells_)], layout.data(), cells_) == 0)
      return i;
  }
}

bool LayoutSet::contains(std::string_view layout, std::uint64_t hash) const {
  return slots_[find(layout, hash)].index != 0;
}

void LayoutSet::insert(std::string_view layout, std::uint64_t hash) {
  std::size_t i = find(layout, hash);
  if (slots_[i].index != 0) return;
  arena_.insert(arena_.end(), layout.begin(), layout.begin() + cells_);
  // The first layout gets index 1 and sits at arena offset 0, which leaves 0 to mark a free slot.
  slots_[i] = {hash, static_cast<std::uint32_t>(++count_)};
  // Growing past half full: the 33rd layout turns 64 slots into 128.
  if (count_ * 2 > slots_.size()) grow();
}

void LayoutSet::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.index == 0) continue;
    // Entries are already distinct, so a free slot is all that is sought. The arena stays put
    // because slots refer to it by index.
    std::size_t i = spread(slot.hash) & mask;
    while (slots_[i].index != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// Members initialise in declaration order, so level_ copies `original` before original_ moves from
// it. Declaring original_ ahead of level_ would leave level_ with a moved-from string.
SlidePuzzle::SlidePuzzle(const Grid& g, std::string answer, std::string original)
    : g_(g),
      neighbours_(g),
      level_(original),
      answer_(std::move(answer)),
      original_(std::move(original)),
      seen_(g.cells) {
  assert(g.cells > 0 && g.cells <= 64 && static_cast<int>(original_.size()) == g.cells &&
         static_cast<int>(answer_.size()) == g.cells);
  for (int k = 0; k < g.cells; ++k)
    if (level_[k] == '#') empty_ |= bit(k);
  hash_ = seen_.hashOf(level_);
  // With the start layout in the set, no shuffle step or manual slide can lead back to it.
  seen_.insert(level_, hash_);
  moves_.reserve(32);
  solution_.reserve(192);
}

// Takes out what the two cells contribute now and adds what they would contribute. From the
// unshuffled "HV#", sliding cell 1 into cell 2 gives "H#V", so the count goes from 0 to 2.
int SlidePuzzle::differenceAfter(int empty, int tile) const {
  auto differs = [&](int cell, char code) { return code != original_[cell] ? 1 : 0; };
  if (empty == tile) return difference_ - differs(empty, level_[empty]) + differs(empty, '#');
  return difference_ - differs(empty, level_[empty]) - differs(tile, level_[tile]) + differs(empty, level_[tile]) +
         differs(tile, '#');
}

int SlidePuzzle::checkDifferenceThanOriginal(int empty, int tile) const {
  if (tile < 0 || tile > g_.cells - 1 || empty < 0 || empty > g_.cells - 1) return -1;
  return differenceAfter(empty, tile);
}

// Builds the would-be layout in a stack buffer and adjusts the hash for two cells, leaving the
// puzzle untouched.
bool SlidePuzzle::checkIfInpreviousPositionAll(int empty, int tile) const {
  if (tile < 0 || tile >= g_.cells || empty < 0 || empty >= g_.cells) return false;
  char copy[64];
  std::memcpy(copy, level_.data(), g_.cells);
  std::uint64_t hash = seen_.rehash(hash_, empty, copy[empty], level_[tile]);
  copy[empty] = level_[tile];
  hash = seen_.rehash(hash, tile, copy[tile], '#');
  copy[tile] = '#';
  return seen_.contains(std::string_view(copy, g_.cells), hash);
}

bool SlidePuzzle::checkIfInpreviousMoves(int empty, int tile) const {
  if (empty < 0 || empty >= 64 || tile < 0 || tile >= 64) return false;
  // A slide from 5 to 6 sets bit 6 of slid_[5]; moving tile 6 into empty cell 5 later finds that
  // bit.
  return slid_[empty] & bit(tile);
}

// Ordered by cost: a bit test, then arithmetic, then the layout copy and set lookup.
bool SlidePuzzle::qualifies(int empty, int tile, int threshold) const {
  return !checkIfInpreviousMoves(empty, tile) && differenceAfter(empty, tile) >= threshold &&
         !checkIfInpreviousPositionAll(empty, tile);
}

std::optional<Move> SlidePuzzle::randomMove(Random& random, int slack) {
  if (!empty_) return std::nullopt;
  int near[64], all[64];
  int nearCount = 0, allCount = 0;
  // m &= m - 1 clears the lowest set bit, so empty cells are visited in ascending order. That
  // order decides which cell a given draw selects.
  for (std::uint64_t m = empty_; m; m &= m - 1) {
    const int v = __builtin_ctzll(m);
    all[allCount++] = v;
    // The break lists an empty cell once, however many two-port neighbours it has, so none weighs
    // more in the draw.
    for (int n : neighbours_[v]) {
      if (isMovableTwoPort(level_[n])) {
        near[nearCount++] = v;
        break;
      }
    }
  }
  const int v = nearCount ? near[randomRange(random, 0, nearCount)] : all[randomRange(random, 0, allCount)];

  // The slack is measured from the highest count reached, not the current one: with a highest
  // count of 7 and a slack of 2, a slide must leave at least 5.
  const int threshold = differenceWithOriginal_ - slack;
  int twoPort[4], blank[4];
  int twoPortCount = 0, blankCount = 0;
  for (int m : neighbours_[v]) {
    if (isMovableTwoPort(level_[m])) {
      if (qualifies(v, m, threshold)) twoPort[twoPortCount++] = m;
    } else if (level_[m] == 'B') {
      if (qualifies(v, m, threshold)) blank[blankCount++] = m;
    }
  }
  int m;
  if (twoPortCount) {
    m = twoPort[randomRange(random, 0, twoPortCount)];
  } else if (blankCount) {
    m = blank[randomRange(random, 0, blankCount)];
  } else {
    // Only the drawn empty cell was tried, so another call may still find a slide at a different
    // one.
    return std::nullopt;
  }
  previousBlankPosition_ = v;
  applySlide(m, v);
  ++moveCount_;
  return Move{m, v};
}

bool SlidePuzzle::manualMove(int empty, int tile) {
  if (empty < 0 || empty >= g_.cells || tile < 0 || tile >= g_.cells) return false;
  if (level_[empty] != '#' || !isMovable(level_[tile]) || !checkConnected(g_, empty, tile)) return false;
  // No slack for manual slides: once the highest count is 5, a slide that leaves 4 is refused.
  if (checkIfInpreviousPositionAll(empty, tile) || checkIfInpreviousMoves(empty, tile) ||
      checkDifferenceThanOriginal(empty, tile) < differenceWithOriginal_)
    return false;
  applySlide(tile, empty);
  ++moveCount_;
  previousBlankPosition_ = empty;
  return true;
}

// Checks only the cell range, by assert; callers must have made sure that the slide is legal.
void SlidePuzzle::applySlide(int tile, int empty) {
  assert(tile >= 0 && tile < g_.cells && empty >= 0 && empty < g_.cells);
  // The old code must still be in level_ while the summaries are adjusted, so the write comes
  // last. `empty` is set first because the moving code is read from `tile`, which then becomes
  // "#".
  auto set = [&](int cell, char code) {
    difference_ += (code != original_[cell]) - (level_[cell] != original_[cell]);
    hash_ = seen_.rehash(hash_, cell, level_[cell], code);
    empty_ = code == '#' ? empty_ | bit(cell) : empty_ & ~bit(cell);
    level_[cell] = code;
  };
  set(empty, level_[tile]);
  set(tile, '#');
  seen_.insert(level_, hash_);
  const Move move{tile, empty};
  // Tile 5 into cell 6 is recorded as "5:6,". Two numbers of up to ten digits and two separators
  // fit in 24 characters.
  char record[24];
  char* end = std::to_chars(record, record + 10, tile).ptr;
  *end++ = ':';
  end = std::to_chars(end, end + 10, empty).ptr;
  *end++ = ',';
  solution_.append(record, end);
  moves_.push_back(move);
  slid_[tile] |= bit(empty);
  touched_ |= bit(tile) | bit(empty);
  const int difference = checkDifferenceThanOriginal(empty, tile);
  if (difference > differenceWithOriginal_) differenceWithOriginal_ = difference;
}

bool SlidePuzzle::noMoveRecord(int cell) const { return cell < 0 || cell >= 64 || !(touched_ & bit(cell)); }

int SlidePuzzle::changeSomeObjectsToFixed(bool fixBlanks) {
  int fixed = 0;
  for (int k = 0; k < g_.cells; ++k) {
    const char code = level_[k];
    const bool twoPort = isMovableTwoPort(code);
    // Matching the unshuffled code is not enough: a cell that one H left and another H entered
    // matches but was touched, so it stays movable.
    if (!(twoPort || (fixBlanks && code == 'B')) || code != original_[k] || !noMoveRecord(k)) continue;
    level_[k] = fixedCode(code);
    if (twoPort) ++fixed;
  }
  hash_ = seen_.hashOf(level_);
  difference_ = 0;
  for (int k = 0; k < g_.cells; ++k) difference_ += level_[k] != original_[k];
  return fixed;
}

}  // namespace tw::road
