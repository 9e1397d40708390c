// The road tools' entries in the tool table.
#include "tools/road/road_tool.h"

namespace tw::road {

std::vector<Tool> roadTools() { return {}; }

}  // namespace tw::road
