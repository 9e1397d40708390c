// The road tools' entries in the table of `trottaway tool NAME`.
#pragma once
#include <vector>

#include "app/tool_table.h"

namespace tw::road {

std::vector<Tool> roadTools();

}  // namespace tw::road
