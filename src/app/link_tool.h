// The link tools' entries in the table of `trottaway tool NAME`.
#pragma once
#include <vector>

#include "app/tool_table.h"

namespace tw::link {

std::vector<Tool> linkTools();

}  // namespace tw::link
