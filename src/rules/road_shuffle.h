// A road-slide puzzle being shuffled: the layouts and move records seen so far, the difference count,
// the shuffle step, manual and applied slides, and the fixing step of the batch converters.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/grid.h"
#include "rules/random.h"
#include "rules/road_board.h"
#include "rules/types.h"
#include "rules/road_tiles.h"

namespace tw::road {

// How far a displayed tile moves when it slides from cell `from` toward cell `to` on rows `step` wide:
// one unit down, right, up, or left for any other difference.
Vec2 displayStep(int from, int to, int step);

// The layouts seen so far, exactly (a hash set over the layout texts).
class LayoutSet {
 public:
  explicit LayoutSet(int cells = 0);
  // The hash that `contains` and `insert` take; `rehash` gives it after changing cells a and b.
  std::uint64_t hashOf(std::string_view layout) const;
  std::uint64_t rehash(std::uint64_t hash, int cell, char before, char after) const;
  bool contains(std::string_view layout, std::uint64_t hash) const;
  void insert(std::string_view layout, std::uint64_t hash);  // when not already there
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t index = 0;  // 1 + position in the arena; 0 for a free slot
  };
  std::size_t find(std::string_view layout, std::uint64_t hash) const;  // its slot, or the free slot for it
  void grow();
  int cells_;
  std::vector<char> arena_;  // the layouts, cells_ characters each
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

class SlidePuzzle {
 public:
  // A puzzle on `g` (at most 64 cells) with its answer layout and its unshuffled layout, which becomes
  // the first layout seen.
  SlidePuzzle(const Grid& g, std::string answer, std::string original);

  const Grid& grid() const { return g_; }
  const std::string& levelData() const { return level_; }
  const std::string& answerData() const { return answer_; }
  const std::string& originalLevelData() const { return original_; }
  // The records of all slides, each followed by ","; empty before the first slide.
  const std::string& sliderLevelSolution() const { return solution_; }
  const std::vector<Move>& previousMoves() const { return moves_; }
  std::size_t layoutsSeen() const { return seen_.size(); }
  // The highest difference count reached so far; it never decreases.
  int differenceWithOriginal() const { return differenceWithOriginal_; }
  // The empty cell that the last slide filled, or -1.
  int previousBlankPosition() const { return previousBlankPosition_; }
  int moveCount() const { return moveCount_; }

  // The difference count of the layout with the tile in `tile` moved into `empty` and "#" left in `tile`;
  // -1 when `tile` is off the board.
  int checkDifferenceThanOriginal(int empty, int tile) const;
  // That layout has been seen before.
  bool checkIfInpreviousPositionAll(int empty, int tile) const;
  // A slide from `empty` into `tile` has been made before: moving `tile` into `empty` would reverse it.
  bool checkIfInpreviousMoves(int empty, int tile) const;

  // One shuffle step: an empty cell drawn (next to a two-port tile if one is), then a neighbour drawn
  // among the two-port tiles that qualify, else among the blank ones. A candidate must not reverse a slide
  // nor repeat a layout, and may lower the difference count by at most `slack`. The slide made, or
  // nothing (and no change) when no tile qualifies or there is no empty cell.
  std::optional<Move> randomMove(Random& random, int slack);

  // The designer's slide of `tile` into `empty`: accepted when `empty` is empty, `tile` holds a movable
  // tile next to it, and the slide reverses nothing, repeats no layout and lowers no difference.
  bool manualMove(int empty, int tile);

  // Moves the tile in `tile` into `empty` and records the slide; raises the difference count.
  void applySlide(int tile, int empty);

  // No slide started or ended at `cell`.
  bool noMoveRecord(int cell) const;

  // Fixes every movable two-port tile (and with `fixBlanks` every blank tile) still on its unshuffled
  // cell that no slide touched: its code becomes lower case. Returns the two-port tiles fixed.
  int changeSomeObjectsToFixed(bool fixBlanks);

 private:
  int differenceAfter(int empty, int tile) const;
  bool qualifies(int empty, int tile, int threshold) const;

  Grid g_;
  NeighbourTable neighbours_;
  std::string level_, answer_, original_, solution_;
  std::vector<Move> moves_;
  LayoutSet seen_;
  std::uint64_t hash_ = 0;                // of level_ in seen_
  std::array<std::uint64_t, 64> slid_{};  // bit `to` of word `from`: a slide from -> to was made
  std::uint64_t touched_ = 0;             // cells that a slide started or ended at
  std::uint64_t empty_ = 0;               // "#" cells of level_
  int difference_ = 0;                    // cells of level_ that differ from original_
  int differenceWithOriginal_ = 0;
  int previousBlankPosition_ = -1;
  int moveCount_ = 0;
};

}  // namespace tw::road
