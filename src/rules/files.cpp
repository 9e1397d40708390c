// Whole-file reads, line appends and atomic rewrites over POSIX calls, with one-line errors.
#include "rules/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSuffixLength = 6;

std::string errnoText(int code = errno) { return std::strerror(code); }

FileResult failure(FileProblem problem, std::string error) { return {false, problem, std::move(error)}; }

ReadResult readFailure(FileProblem problem, std::string error) { return {std::nullopt, problem, std::move(error)}; }

std::string kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "a regular file";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  return "not a regular file";
}

std::string notRegularText(const std::string& path, mode_t mode) {
  return path + " is " + kindOf(mode) + ", not a regular file";
}

std::string cannotText(const std::string& what, const std::string& path, mode_t mode) {
  return "cannot " + what + " " + path + ": it is " + kindOf(mode) + ", not a regular file";
}

fs::path folderOf(const std::string& path) {
  fs::path dir = fs::path(path).parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Creates path + ".tmp-" + a random suffix with O_EXCL, so two writers never share a temporary.
int createTemporary(const std::string& path, std::string& temp) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;  // fresh per call: a forked child must not repeat its parent's names
  std::mt19937 rng(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".tmp-";
    for (std::size_t i = 0; i < kSuffixLength; ++i) temp += kAlphabet[pick(rng)];
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// True for name == base + ".tmp-" or ".tmp." + six letters or digits.
bool isTemporaryName(const std::string& name, const std::string& base) {
  for (const char* marker : {".tmp-", ".tmp."}) {
    const std::string prefix = base + marker;
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool plain = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
      plain = plain && std::isalnum(static_cast<unsigned char>(name[i]));
    if (plain) return true;
  }
  return false;
}

bool olderThan(const struct stat& st, std::chrono::seconds minAge) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const auto modified = std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec);
  const auto current = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  return current - modified >= minAge;
}

// Removes one temporary if it is old enough and no writer holds its lock.
bool removeIfStale(const fs::path& file, std::chrono::seconds minAge) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened {}, named {};
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && olderThan(opened, minAge) &&
      !(::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) && ::lstat(file.c_str(), &named) == 0 &&
      named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
    removed = ::unlink(file.c_str()) == 0;
  ::close(fd);
  return removed;
}

}  // namespace

std::string describeFileAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "no file";
  return kindOf(st.st_mode);
}

std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

ReadResult readWholeFile(const std::string& path, std::optional<std::size_t> maxBytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return readFailure(FileProblem::NotFound, path + ": no such file");
    return readFailure(FileProblem::Io, "cannot read " + path + ": " + errnoText());
  }
  if (!S_ISREG(st.st_mode)) return readFailure(FileProblem::NotRegular, notRegularText(path, st.st_mode));

  // O_NONBLOCK: if a FIFO took the file's place since the stat, the open still returns at once.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    FileProblem problem = errno == ENOENT ? FileProblem::NotFound : FileProblem::Io;
    return readFailure(problem, "cannot open " + path + ": " + errnoText());
  }
  ReadResult result = readFailure(FileProblem::None, "");
  const std::size_t cap = maxBytes.value_or(static_cast<std::size_t>(-1) - 1);
  if (::fstat(fd, &st) != 0) {
    result = readFailure(FileProblem::Io, "cannot stat " + path + ": " + errnoText());
  } else if (!S_ISREG(st.st_mode)) {
    result = readFailure(FileProblem::NotRegular, notRegularText(path, st.st_mode));
  } else if (static_cast<std::size_t>(st.st_size) > cap) {
    result = readFailure(FileProblem::TooLarge, path + " is too large (" + std::to_string(st.st_size) +
                                                    " bytes, at most " + std::to_string(cap) + ")");
  } else {
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = readFailure(FileProblem::Io, "cannot read " + path + ": " + errnoText());
        break;
      }
      if (n == 0) {
        result.text = std::move(text);
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
      // The file grew while being read: still refuse more than the cap.
      if (text.size() > cap) {
        result = readFailure(FileProblem::TooLarge, path + " is too large (more than " + std::to_string(cap) +
                                                        " bytes)");
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

FileResult appendLines(const std::string& path, std::span<const std::string> lines) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    return failure(FileProblem::NotRegular, cannotText("append to", path, st.st_mode));
  std::string bytes;
  for (const std::string& line : lines) bytes.append(line).push_back('\n');

  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    FileProblem problem = errno == ENOENT ? FileProblem::NotFound : FileProblem::Io;
    return failure(problem, "cannot open " + path + " to append: " + errnoText());
  }
  FileResult result;
  if (::fstat(fd, &st) != 0) {
    result = failure(FileProblem::Io, "cannot stat " + path + ": " + errnoText());
  } else if (!S_ISREG(st.st_mode)) {
    result = failure(FileProblem::NotRegular, cannotText("append to", path, st.st_mode));
  } else if (!writeAll(fd, bytes)) {
    result = failure(FileProblem::Io, "cannot append to " + path + ": " + errnoText());
  }
  // Some file systems report a failed write only when the file is closed.
  if (::close(fd) != 0 && result.ok) result = failure(FileProblem::Io, "cannot append to " + path + ": " + errnoText());
  return result;
}

FileResult writeFileAtomic(const std::string& path, std::string_view bytes) {
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode))
    return failure(FileProblem::NotRegular, cannotText("replace", path, old.st_mode));

  std::string temp;
  int fd = createTemporary(path, temp);
  if (fd < 0) {
    FileProblem problem = errno == ENOENT || errno == ENOTDIR ? FileProblem::NotFound : FileProblem::Io;
    return failure(problem, "cannot create a temporary file beside " + path + ": " + errnoText());
  }
  // Held until the temporary name is gone; a cleaner that cannot take it leaves the file alone.
  ::flock(fd, LOCK_EX);
  if (existed) ::fchmod(fd, old.st_mode & 07777);

  auto abandon = [&](const std::string& what) {
    FileResult r = failure(FileProblem::Io, what + ": " + errnoText());
    ::unlink(temp.c_str());
    ::close(fd);
    return r;
  };
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) return abandon("cannot write " + temp);
  if (std::rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace " + path);
  if (::close(fd) != 0) return failure(FileProblem::Io, "replaced " + path + ", but closing failed: " + errnoText());

  // The rename is durable only once the folder entry is on disk.
  const fs::path dir = folderOf(path);
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return failure(FileProblem::Io, "replaced " + path + ", but cannot open its folder: " + errnoText());
  FileResult result;
  if (::fsync(dirFd) != 0 && errno != EINVAL)  // EINVAL: this file system cannot sync folders
    result = failure(FileProblem::Io, "replaced " + path + ", but cannot sync its folder: " + errnoText());
  ::close(dirFd);
  return result;
}

int removeStaleTemporaries(const std::string& path, std::chrono::seconds minAge) {
  const std::string base = fs::path(path).filename().string();
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
    if (!isTemporaryName(it->path().filename().string(), base)) continue;
    if (removeIfStale(it->path(), minAge)) ++removed;
  }
  return removed;
}

}  // namespace tw
