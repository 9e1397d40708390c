// The debug log: every line goes to stderr, to an optional file, and to an in-memory copy that tests read.
#pragma once
#include <fstream>
#include <string>
#include <vector>

namespace tw {

class Log {
 public:
  void write(const std::string& line);
  // Copies every later line to the file: a new file, or appended to what it holds.
  bool openFile(const std::string& path, bool append = false);
  void setEcho(bool on) { echo_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& line) const;

 private:
  std::vector<std::string> lines_;
  std::ofstream file_;
  bool echo_ = true;
};

}  // namespace tw
