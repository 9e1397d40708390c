// Resource lines for the road tools.
#include "rules/road_lines.h"

#include "rules/basics.h"

namespace tw::road {

std::vector<std::string_view> resourceLines(std::string_view text) { return lineViews(text); }

}  // namespace tw::road
