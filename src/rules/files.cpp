// Whole-file reads, line appends and atomic rewrites over POSIX calls, with one-line errors.
#include "rules/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>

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

// A fresh 64-bit value on each call: the process id, the clock and a counter mixed (splitmix64), so a forked
// child never repeats its parent's names and no random device is opened for a name.
uint64_t nameSeed() {
  static std::atomic<uint64_t> calls{0};
  struct timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t z = (static_cast<uint64_t>(::getpid()) << 40) ^ static_cast<uint64_t>(now.tv_nsec) ^
               (static_cast<uint64_t>(now.tv_sec) << 30) ^ (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Creates path + ".tmp-" + a six-character suffix with O_EXCL, so two writers never share a temporary.
int createTemporary(const std::string& path, std::string& temp) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr uint64_t kLetters = sizeof kAlphabet - 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".tmp-";
    uint64_t bits = nameSeed();
    for (std::size_t i = 0; i < kSuffixLength; ++i, bits /= kLetters) temp += kAlphabet[bits % kLetters];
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

namespace {

// Writes bytes to a new locked temporary beside path with the permission bits `mode`, syncs it and renames it
// over path. `failed` names what could not be done in an error; the temporary never outlives a failure.
FileResult replaceWithTemporary(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                const std::function<std::string(const std::string& temp)>& failed,
                                Durability durability = Durability::Synced) {
  const bool synced = durability == Durability::Synced;
  std::string temp;
  int fd = createTemporary(path, temp);
  if (fd < 0) {
    FileProblem problem = errno == ENOENT || errno == ENOTDIR ? FileProblem::NotFound : FileProblem::Io;
    return failure(problem, "cannot create a temporary file beside " + path + ": " + errnoText());
  }
  // Held until the temporary name is gone; a cleaner that cannot take it leaves the file alone.
  ::flock(fd, LOCK_EX);
  if (mode) ::fchmod(fd, *mode & 07777);

  auto abandon = [&](const std::string& what) {
    FileResult r = failure(FileProblem::Io, what + ": " + errnoText());
    ::unlink(temp.c_str());
    ::close(fd);
    return r;
  };
  if (!writeAll(fd, bytes) || (synced && ::fsync(fd) != 0)) return abandon(failed(temp));
  if (std::rename(temp.c_str(), path.c_str()) != 0) return abandon(failed(""));
  if (::close(fd) != 0) return failure(FileProblem::Io, "replaced " + path + ", but closing failed: " + errnoText());
  if (!synced) return {};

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

// The file an append goes to: a symbolic link is followed, so the link stays and its target grows.
std::string appendTarget(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  std::error_code ec;
  const fs::path target = fs::canonical(path, ec);
  return ec ? path : target.string();
}

// The file at path opened for reading and locked against other appenders: the same file that path names
// once the lock is held (another appender may have renamed a new one over it while this one waited), created
// empty when missing. fd is -1 with `error` set when that cannot be done.
struct LockedFile {
  int fd = -1;
  bool created = false;
  struct stat st {};
  FileResult error;
};

LockedFile lockForAppend(const std::string& path) {
  LockedFile f;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    f.created = false;
    // Something other than a file is refused before it is opened: a socket cannot be, a FIFO must not block.
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      f.error = failure(FileProblem::NotRegular, cannotText("append to", path, st.st_mode));
      return f;
    }
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0 && errno == ENOENT) {
      f.fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      f.created = f.fd >= 0;
      if (f.fd < 0 && errno == EEXIST) continue;
    }
    if (f.fd < 0) {
      FileProblem problem = errno == ENOENT ? FileProblem::NotFound : FileProblem::Io;
      f.error = failure(problem, "cannot open " + path + " to append: " + errnoText());
      return f;
    }
    const bool stated = ::fstat(f.fd, &f.st) == 0;
    if (!stated || !S_ISREG(f.st.st_mode)) {
      f.error = stated ? failure(FileProblem::NotRegular, cannotText("append to", path, f.st.st_mode))
                       : failure(FileProblem::Io, "cannot stat " + path + ": " + errnoText());
      ::close(f.fd);
      f.fd = -1;
      return f;
    }
    ::flock(f.fd, LOCK_EX);
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == f.st.st_dev && named.st_ino == f.st.st_ino) {
      ::fstat(f.fd, &f.st);
      return f;
    }
    ::close(f.fd);
  }
  f.fd = -1;
  f.error = failure(FileProblem::Io, "cannot append to " + path + ": it keeps being replaced");
  return f;
}

// The whole content of an open regular file, read from its start.
std::optional<std::string> readFrom(int fd) {
  std::string text;
  char buffer[65536];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
}

}  // namespace

FileResult appendLines(const std::string& path, std::span<const std::string> lines) {
  if (lines.empty()) return {};
  const std::string target = appendTarget(path);
  LockedFile file = lockForAppend(target);
  if (file.fd < 0) return file.error;
  // Temporaries of appenders that were killed; a live one is locked and stays.
  removeStaleTemporaries(target, std::chrono::seconds(2));

  FileResult result;
  std::optional<std::string> bytes = readFrom(file.fd);
  if (!bytes) {
    result = failure(FileProblem::Io, "cannot read " + path + " to append to it: " + errnoText());
  } else {
    if (!bytes->empty() && bytes->back() != '\n') bytes->push_back('\n');
    for (const std::string& line : lines) bytes->append(line).push_back('\n');
    result = replaceWithTemporary(target, *bytes, file.st.st_mode,
                                  [&](const std::string&) { return "cannot append to " + path; });
  }
  // A file this append created and could not fill is taken away again, so a failure leaves no trace.
  if (!result && file.created) ::unlink(target.c_str());
  ::close(file.fd);
  return result;
}

FileResult writeFileAtomic(const std::string& path, std::string_view bytes, Durability durability) {
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode))
    return failure(FileProblem::NotRegular, cannotText("replace", path, old.st_mode));
  return replaceWithTemporary(path, bytes, existed ? std::optional<mode_t>(old.st_mode) : std::nullopt,
                              [&](const std::string& temp) {
                                return temp.empty() ? "cannot replace " + path : "cannot write " + temp;
                              },
                              durability);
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
