// The debug log.
#include "platform/log.h"

#include <algorithm>
#include <iostream>

namespace tw {

// Records lines in memory whatever the echo and file settings, so contains(), which matches whole
// lines only, also finds those written before openFile() was called.
void Log::write(const std::string& line) {
  lines_.push_back(line);
  if (echo_) std::cerr << line << '\n';
  if (file_.is_open()) file_ << line << '\n' << std::flush;
}

bool Log::openFile(const std::string& path, bool append) {
  file_.open(path, append ? std::ios::app : std::ios::trunc);
  return file_.is_open();
}

bool Log::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace tw
