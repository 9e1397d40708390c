// An advisory lock held on a file beside the one it guards, so that processes sharing a data folder take turns.
#pragma once
#include <string>

namespace tw {

// Holds an exclusive flock on `path` (created when missing) from construction until destruction. A lock that
// cannot be taken (a read-only folder) leaves held() false; the caller goes on unlocked.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace tw
