// What an SVG's root element declares: the drawing's size, and the same drawing cut to a band of its rows.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tw {

// The width and height an SVG declares on its root element (its width and height in pixels, else its
// viewBox); nothing when it declares neither in a form we read.
std::optional<std::pair<float, float>> svgDeclaredSize(std::string_view svgText);

// The same drawing with its root's width, height and viewBox replaced: the rows from y0 to y0 + height of the
// declared size, as its own picture. Empty when the root does not give all three.
std::string svgBand(std::string_view svg, float y0, float height);

}  // namespace tw
