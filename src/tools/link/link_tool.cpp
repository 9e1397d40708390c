// The link tools' entries in the tool table.
#include "tools/link/link_tool.h"

namespace tw::link {

std::vector<Tool> linkTools() { return {}; }

}  // namespace tw::link
