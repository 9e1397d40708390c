// Reading the road tools' text resources line by line, and the loader through which batch runs get them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::road {

// The lines of a resource text: split at every "\n", one trailing "\r" dropped from each line, and no
// empty piece after a final line break (a text that ends in "\n" has no line after it).
std::vector<std::string_view> resourceLines(std::string_view text);

// Gives the text of a resource by name, or nothing when it is missing.
using ResourceLoader = std::function<std::optional<std::string>(const std::string& name)>;

}  // namespace tw::road
