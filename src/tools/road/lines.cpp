// Resource lines for the road tools.
#include "tools/road/lines.h"

#include "content/basics.h"

namespace tw::road {

std::vector<std::string_view> resourceLines(std::string_view text) { return lineViews(text); }

}  // namespace tw::road
