// The level content commands behind `trottaway tool NAME`: make-levels, check-levels, daily-level and
// endless-level.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/tool_table.h"

namespace tw::content {

// make-levels, check-levels, daily-level and endless-level, for the tool table.
std::vector<tw::Tool> contentTools();

bool isContentTool(std::string_view name);

// Runs the tool with the words after its name, as `trottaway tool` does. Returns the exit status: 0 done, 1 the levels have
// problems or a file could not be read or written, 2 bad options.
int runContentTool(std::string_view name, const std::vector<std::string>& args);

}  // namespace tw::content
