// How hard a road slide board is: whether its road is already joined, and the fewest slides that join it,
// found by an A* search over slides that stops after a bounded number of layouts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/grid.h"
#include "rules/road_board.h"

namespace tw::road {

// The cell the road reaches last when walked from the start tile through matching ports; -1 when there is
// no single start tile.
int roadWalkEnd(std::string_view layout, const Grid& g);
// The road runs unbroken from the start tile into an end tile: the board is solved.
bool roadJoined(std::string_view layout, const Grid& g);

// Layouts a rating search keeps at most before it stops (a count, so the answer is the same on every
// machine); it never stops before it has ruled out every join within kAlwaysSearchedSlides slides.
inline constexpr std::size_t kRatingLayouts = 5000;
inline constexpr int kAlwaysSearchedSlides = 3;

// The result of a fewest-slides search. `fewest` is the fewest slides of movable tiles into empty neighbouring
// cells that join the road, or -1 when the search stopped first or no slides join it; the fewest is then
// more than `searched`, a bound the search proved (its lower bound on the slides still needed).
struct SlideRating {
  int fewest = -1;
  int searched = 0;
  // The fewest slides when found, else the bound the search proved: searched + 1.
  int atLeast() const { return fewest >= 0 ? fewest : searched + 1; }
};
// `knownJoin`, when not -1, is a number of slides known to join the road (a record's own solution, undone):
// the search then only looks for fewer, and when it rules them out the fewest is knownJoin.
SlideRating rateSlides(std::string_view layout, const Grid& g, std::size_t maxLayouts = kRatingLayouts,
                       int knownJoin = -1);

// The fewest slides that join the road when they are at most `most`, else -1: the same search kept to joins
// within `most` slides, with no bound on layouts (few are within a few slides). `knownJoin` as for
// rateSlides. It finds a count exactly where rateSlides finds `most` or fewer, and the same count.
int fewestSlidesWithin(std::string_view layout, const Grid& g, int most, int knownJoin = -1);

// The fewest slides that join the road, oldest first, and the layout they end on; nothing when the same
// bounded search finds none.
struct JoiningSlides {
  std::vector<Move> slides;
  std::string joined;
};
std::optional<JoiningSlides> slidesToJoin(std::string_view layout, const Grid& g,
                                          std::size_t maxLayouts = kRatingLayouts);

}  // namespace tw::road
