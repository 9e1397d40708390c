// The size an SVG declares, as the picture cache reads it before rasterising, checked against a second
// reader written here as a plain scanner of the root tag: its attributes one after another, apart by blanks
// (name, "=", a quoted value that may hold any character but its quote), width and height as numbers with no unit or
// "px", else a viewBox of four numbers. Tags that are not well formed are only read, not compared. Whatever is read is positive and written back reads the same.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "platform/sdl/draw.h"

namespace {

using Size = std::pair<float, float>;

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

bool tagEnds(std::string_view s, std::size_t at) { return s.substr(at, 1) == ">" || s.substr(at, 2) == "/>"; }

// Reads one number at `at` (sign, digits with an optional fraction, optional exponent); its end, or npos.
std::size_t numberEnd(std::string_view s, std::size_t at) {
  std::size_t i = at;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < s.size() && digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && digit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return std::string_view::npos;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    std::size_t e = j;
    while (j < s.size() && digit(s[j])) ++j;
    if (j > e) i = j;
  }
  return i;
}

// The value of a number text; nothing when it does not fit a float (then this reader has no answer).
std::optional<float> value(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  // A subnormal value: a library may call it out of range or not, so this reader has no answer.
  if (v != 0 && std::fabs(v) < std::numeric_limits<float>::min()) return std::nullopt;
  return v;
}

struct Answer {
  bool known = true;  // false: a number this reader cannot convert; no comparison
  std::optional<Size> size;
};

// A length: blanks, a number, "px" or nothing, blanks. Refused (nothing) when not positive or beyond 1e6.
std::optional<std::optional<float>> length(std::string_view v) {
  std::size_t i = 0;
  while (i < v.size() && blank(v[i])) ++i;
  std::size_t end = numberEnd(v, i);
  if (end == std::string_view::npos) return std::optional<float>();
  std::size_t rest = end;
  if (v.substr(rest, 2) == "px") rest += 2;
  while (rest < v.size() && blank(v[rest])) ++rest;
  if (rest != v.size()) return std::optional<float>();
  auto f = value(v.substr(i, end - i));
  if (!f) return std::nullopt;
  return *f > 0 && *f <= 1e6f ? std::optional<float>(*f) : std::optional<float>();
}

Answer expected(std::string_view svg) {
  std::size_t open = std::string_view::npos;
  for (std::size_t at = svg.find("<svg"); at != std::string_view::npos; at = svg.find("<svg", at + 1))
    if (at + 4 >= svg.size() || blank(svg[at + 4]) || svg[at + 4] == '>') {
      open = at;
      break;
    }
  if (open == std::string_view::npos) return {};
  std::optional<std::string_view> width, height, box;
  std::size_t i = open + 4;
  while (true) {
    // Attributes are apart by blanks.
    const std::size_t before = i;
    while (i < svg.size() && blank(svg[i])) ++i;
    if (i == before || tagEnds(svg, i)) break;
    std::size_t nameStart = i;
    while (i < svg.size() && !blank(svg[i]) && svg[i] != '=' && svg[i] != '>' && svg[i] != '/') ++i;
    if (i == nameStart) break;
    std::string_view name = svg.substr(nameStart, i - nameStart);
    while (i < svg.size() && blank(svg[i])) ++i;
    if (i >= svg.size() || svg[i] != '=') break;
    ++i;
    while (i < svg.size() && blank(svg[i])) ++i;
    if (i >= svg.size() || (svg[i] != '"' && svg[i] != '\'')) break;
    std::size_t close = svg.find(svg[i], i + 1);
    if (close == std::string_view::npos) break;
    std::string_view v = svg.substr(i + 1, close - i - 1);
    i = close + 1;
    if (name == "width" && !width) width = v;
    if (name == "height" && !height) height = v;
    if (name == "viewBox" && !box) box = v;
  }
  // A tag that does not end where its attributes do is not well formed: no one answer to compare with.
  if (!tagEnds(svg, i)) return {false, {}};
  Answer a;
  if (width && height) {
    auto w = length(*width), h = length(*height);
    if (!w || !h) return {false, {}};
    if (*w && *h) {
      a.size = Size{**w, **h};
      return a;
    }
  }
  if (!box) return a;
  // Four numbers apart by blanks, or a comma with blanks around it; the last two the width and height.
  std::string_view b = *box;
  std::size_t k = 0;
  while (k < b.size() && blank(b[k])) ++k;
  float numbers[4] = {};
  for (int n = 0; n < 4; ++n) {
    if (n > 0) {
      std::size_t before = k;
      while (k < b.size() && blank(b[k])) ++k;
      if (k < b.size() && b[k] == ',') {
        ++k;
        while (k < b.size() && blank(b[k])) ++k;
      } else if (k == before) {
        return a;
      }
    }
    std::size_t end = numberEnd(b, k);
    if (end == std::string_view::npos) return a;
    auto f = value(b.substr(k, end - k));
    if (!f) return {false, {}};
    numbers[n] = *f;
    k = end;
  }
  while (k < b.size() && blank(b[k])) ++k;
  if (k != b.size()) return a;
  if (numbers[2] > 0 && numbers[3] > 0 && numbers[2] <= 1e6f && numbers[3] <= 1e6f)
    a.size = Size{numbers[2], numbers[3]};
  return a;
}

std::string number(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string show(const std::optional<Size>& s) {
  return s ? number(s->first) + " x " + number(s->second) : std::string("none");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view svg = fuzz::text(data, size);
  const std::optional<Size> read = tw::svgDeclaredSize(svg);
  if (read) {
    fuzz::require(read->first > 0 && read->second > 0 && read->first <= 1e6f && read->second <= 1e6f,
                  "a declared size is positive and at most 1e6", svg);
    const std::string written = "<svg width=\"" + number(read->first) + "\" height=\"" + number(read->second) + "\">";
    fuzz::require(tw::svgDeclaredSize(written) == read, "a size written back reads the same", written);
    const std::string boxed = "<svg viewBox=\"0 0 " + number(read->first) + " " + number(read->second) + "\"/>";
    fuzz::require(tw::svgDeclaredSize(boxed) == read, "a size written back as a viewBox reads the same", boxed);
  }
  const Answer want = expected(svg);
  if (want.known)
    fuzz::require(read == want.size, "the declared size agrees with a second reader",
                  "read " + show(read) + ", expected " + show(want.size) + "\n" + std::string(svg));
  return 0;
}
