// What the fuzz targets share: the input as text, a byte taken off its front, and checks that stop the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes the first byte off `in` (0 when it is empty): a small parameter the target varies along with the text.
inline unsigned takeByte(std::string_view& in) {
  if (in.empty()) return 0;
  unsigned b = static_cast<unsigned char>(in.front());
  in.remove_prefix(1);
  return b;
}

// A property every answer of the reader must have; a broken one aborts, so libFuzzer keeps the input.
inline void require(bool ok, const char* what, std::string_view detail = {}) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// True when an error text names a place: "line N" with N from 1 to `lines`.
inline bool namesLine(std::string_view message, long lines) {
  auto at = message.find("line ");
  if (at == std::string_view::npos) return false;
  long n = 0;
  std::size_t i = at + 5;
  if (i >= message.size() || message[i] < '0' || message[i] > '9') return false;
  for (; i < message.size() && message[i] >= '0' && message[i] <= '9' && n <= lines; ++i)
    n = n * 10 + (message[i] - '0');
  return n >= 1 && n <= lines;
}

// The number of lines of a text: pieces between line feeds, none after a final one.
inline long lineCount(std::string_view s) {
  long n = 0;
  for (char c : s) n += c == '\n';
  return n + (!s.empty() && s.back() != '\n');
}

}  // namespace fuzz
