// The loader through which the road batch runs get their text resources.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::road {

// Gives the text of a resource by name, or nothing when it is missing.
using ResourceLoader = std::function<std::optional<std::string>(const std::string& name)>;

}  // namespace tw::road
