// The batch conversion of one level written plainly, with lists searched from the front and the board
// copied for every test: the reference that the fast shuffle must match slide for slide.
#pragma once

#include <string_view>

#include "rules/random.h"
#include "rules/road_batch.h"

namespace tw::road {

// Same contract as convertLevel, and the same result for the same random numbers.
LevelResult literalConvertLevel(std::string_view raw, const LevelRules& rules, Random& random);

}  // namespace tw::road
