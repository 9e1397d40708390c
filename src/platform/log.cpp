// The debug log.
#include "platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

namespace tw {

// Each line is kept in memory, echoed if asked, then written to the file while fd_ is open; a
// failed write closes fd_, which stops file output until openFile() runs again.
Log::~Log() { closeFile(); }

void Log::write(const std::string& line) {
  lines_.push_back(line);
  if (echo_) std::cerr << line << '\n';
  if (fd_ >= 0) writeToFile(line);
}

// Each line is written at once with its line break, so that a failure (a full disk) shows at the line.
void Log::writeToFile(const std::string& line) {
  const std::string text = line + '\n';
  std::size_t done = 0;
  while (done < text.size()) {
    // A write may take only part: if 6 of 10 bytes go, the next pass sends the last 4.
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The message is built before closeFile(), because closing may change errno.
      fileError_ = "cannot write log file " + filePath_ + ": " + (n < 0 ? std::strerror(errno) : "nothing was written");
      closeFile();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  ++fileLines_;
}

std::string Log::openFile(const std::string& path, bool append) {
  closeFile();
  fileError_.clear();
  // Makes fileConfirmed() false until the new file takes a line.
  fileLines_ = 0;
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) return "cannot open log file " + path + ": " + std::strerror(errno);
  filePath_ = path;
  return "";
}

void Log::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  // Lets the destructor run after a failed write without closing the descriptor twice.
  fd_ = -1;
}

bool Log::contains(const std::string& line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace tw
