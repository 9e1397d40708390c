// Reading an SVG's root element: attributes, numbers and lengths as SVG writes them, and the viewBox.
#include "platform/sdl/svg_reading.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>

namespace tw {

namespace {

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skipBlanks(std::string_view s, std::size_t at) {
  while (at < s.size() && isBlank(s[at])) ++at;
  return at;
}

// The value of attribute `name` of a tag whose attributes start at `attrs` (just after the element name).
// Attributes are read in order, each a name, "=" and a quoted value (which may hold any character but its
// quote), apart by blanks; the first of that name counts, and reading stops where the tag ends or is no
// longer well formed.
std::optional<std::string_view> attribute(std::string_view attrs, std::string_view name) {
  std::size_t i = 0;
  while (true) {
    const std::size_t start = i;
    i = skipBlanks(attrs, i);
    if (i == start || i >= attrs.size() || attrs[i] == '>' || attrs[i] == '/') return std::nullopt;
    const std::size_t nameStart = i;
    while (i < attrs.size() && !isBlank(attrs[i]) && attrs[i] != '=' && attrs[i] != '>' && attrs[i] != '/') ++i;
    const std::string_view key = attrs.substr(nameStart, i - nameStart);
    i = skipBlanks(attrs, i);
    if (key.empty() || i >= attrs.size() || attrs[i] != '=') return std::nullopt;
    i = skipBlanks(attrs, i + 1);
    if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) return std::nullopt;
    const std::size_t close = attrs.find(attrs[i], i + 1);
    if (close == std::string_view::npos) return std::nullopt;
    if (key == name) return attrs.substr(i + 1, close - i - 1);
    i = close + 1;
  }
}

// A number as SVG writes one (a sign, digits with an optional fraction, an optional exponent) at the start of
// `s`, which then holds the rest; nothing when there is none or it does not fit a float.
std::optional<float> takeNumber(std::string_view& s) {
  std::size_t i = s.size() > 0 && (s[0] == '+' || s[0] == '-') ? 1 : 0, digits = 0;
  auto digitsFrom = [&](std::size_t at) {
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    return at;
  };
  std::size_t end = digitsFrom(i);
  digits += end - i;
  if (end < s.size() && s[end] == '.') {
    std::size_t fraction = digitsFrom(end + 1);
    digits += fraction - end - 1;
    end = fraction;
  }
  if (digits == 0) return std::nullopt;
  if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
    std::size_t e = end + 1 < s.size() && (s[end + 1] == '+' || s[end + 1] == '-') ? end + 2 : end + 1;
    if (std::size_t exponent = digitsFrom(e); exponent > e) end = exponent;
  }
  // The text is a plain decimal number by now, so strtof reads it whole (the browser's library has no
  // floating-point from_chars); a value beyond a float is refused.
  const std::string text(s.substr(0, end));
  char* stop = nullptr;
  errno = 0;
  const float f = std::strtof(text.c_str(), &stop);
  if (stop != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
  s.remove_prefix(end);
  return f;
}

// A side of a picture: positive, at most a million.
std::optional<float> side(std::optional<float> f) { return f && *f > 0 && *f <= 1e6f ? f : std::nullopt; }

// A length in pixels: a number, optionally followed by "px", blanks around it allowed.
std::optional<float> pixels(std::string_view v) {
  v.remove_prefix(skipBlanks(v, 0));
  std::optional<float> f = takeNumber(v);
  if (v.starts_with("px")) v.remove_prefix(2);
  return skipBlanks(v, 0) == v.size() ? side(f) : std::nullopt;
}

// The width and height of a viewBox: four numbers apart by blanks or by a comma with blanks around it.
std::optional<std::pair<float, float>> viewBoxSize(std::string_view v) {
  float numbers[4] = {};
  v.remove_prefix(skipBlanks(v, 0));
  for (float& n : numbers) {
    if (&n != numbers) {
      const std::size_t blanks = skipBlanks(v, 0);
      std::size_t at = blanks;
      if (at < v.size() && v[at] == ',') at = skipBlanks(v, at + 1);
      else if (blanks == 0) return std::nullopt;
      v.remove_prefix(at);
    }
    std::optional<float> f = takeNumber(v);
    if (!f) return std::nullopt;
    n = *f;
  }
  auto w = side(numbers[2]), h = side(numbers[3]);
  if (skipBlanks(v, 0) != v.size() || !w || !h) return std::nullopt;
  return std::make_pair(*w, *h);
}

// The root element's tag of an SVG: where it starts and how long it is; nothing when there is none.
std::optional<std::pair<std::size_t, std::size_t>> rootTag(std::string_view svg) {
  std::size_t open = svg.find("<svg");
  while (open != std::string_view::npos && open + 4 < svg.size() &&
         !std::isspace(static_cast<unsigned char>(svg[open + 4])) && svg[open + 4] != '>')
    open = svg.find("<svg", open + 4);
  if (open == std::string_view::npos) return std::nullopt;
  std::size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  return std::make_pair(open, close - open);
}

}  // namespace

std::string svgBand(std::string_view svg, float y0, float height) {
  auto root = rootTag(svg);
  if (!root) return {};
  std::string_view tag = svg.substr(root->first, root->second);
  auto w = attribute(tag, "width"), h = attribute(tag, "height"), box = attribute(tag, "viewBox");
  auto pw = w ? pixels(*w) : std::nullopt, ph = h ? pixels(*h) : std::nullopt;
  if (!pw || !ph || !box) return {};
  std::string b(*box);
  std::replace(b.begin(), b.end(), ',', ' ');
  std::istringstream in(b);
  float vx = 0, vy = 0, vw = 0, vh = 0;
  if (!(in >> vx >> vy >> vw >> vh) || !(vw > 0) || !(vh > 0)) return {};
  const float perUnit = vh / *ph;  // viewBox units per declared unit, down the picture
  // Each value is replaced where it stands, so the rest of the tag (namespaces, other attributes) stays.
  struct Edit {
    std::string_view at;
    std::string value;
  };
  auto text = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return std::string(buf);
  };
  Edit edits[] = {{*h, text(height)},
                  {*box, text(vx) + " " + text(vy + y0 * perUnit) + " " + text(vw) + " " + text(height * perUnit)}};
  std::sort(std::begin(edits), std::end(edits), [](const Edit& a, const Edit& c) { return a.at.data() < c.at.data(); });
  std::string out;
  std::size_t from = 0;
  for (const Edit& e : edits) {
    std::size_t at = static_cast<std::size_t>(e.at.data() - svg.data());
    out.append(svg.substr(from, at - from));
    out += e.value;
    from = at + e.at.size();
  }
  out.append(svg.substr(from));
  return out;
}

std::optional<std::pair<float, float>> svgDeclaredSize(std::string_view svg) {
  std::size_t open = svg.find("<svg");
  while (open != std::string_view::npos && open + 4 < svg.size() && !isBlank(svg[open + 4]) && svg[open + 4] != '>')
    open = svg.find("<svg", open + 4);
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view attrs = svg.substr(open + 4);
  auto w = attribute(attrs, "width"), h = attribute(attrs, "height");
  std::optional<float> pw = w ? pixels(*w) : std::nullopt, ph = h ? pixels(*h) : std::nullopt;
  if (pw && ph) return std::make_pair(*pw, *ph);
  if (auto box = attribute(attrs, "viewBox")) return viewBoxSize(*box);
  return std::nullopt;
}

}  // namespace tw
