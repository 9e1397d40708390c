// Test helpers that need no engine and no SDL: a temporary folder, whole-file reads and writes, lines of a text,
// and the source tree's files. Every test, rules-only or not, takes them from here.
#pragma once
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "rules/text_lines.h"

namespace tw::test {

// A fresh folder under the system's temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trottaway-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder " << pattern;
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder.
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// The bytes of a file; empty when it cannot be read.
inline std::string readText(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
    std::fclose(f);
  }
  return text;
}

// Replaces the file's content with `bytes`, creating it when missing.
inline void writeText(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << path;
}

// The pieces of a text between line feeds, exactly as written (a carriage return stays), without the empty
// piece after a final line feed.
inline std::vector<std::string> linesOf(std::string_view text) {
  const std::vector<std::string_view> lines = textLines(text, {.keepCarriageReturns = true});
  return {lines.begin(), lines.end()};
}

// A file of the source tree by its path from the top, e.g. "resources/link/LinkLevels.txt".
inline std::string sourcePath(std::string_view relative) {
  return std::string(TROTTAWAY_SOURCE_DIR) + "/" + std::string(relative);
}
inline std::string sourceText(std::string_view relative) { return readText(sourcePath(relative)); }

}  // namespace tw::test
