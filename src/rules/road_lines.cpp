// The road tools' old name for the line splitter.
#include "rules/road_lines.h"

#include "rules/text_lines.h"

namespace tw::road {

std::vector<std::string_view> resourceLines(std::string_view text) { return textLines(text); }

}  // namespace tw::road
