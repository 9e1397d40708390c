// Whole-file reads, line appends and atomic rewrites over POSIX calls, with one-line errors.
#include "rules/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cctype>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSuffixLength = 6;
constexpr const char* kAppendJournalSuffix = ".appending";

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
  struct stat opened {
  }, named{};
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
        result = readFailure(FileProblem::TooLarge,
                             path + " is too large (more than " + std::to_string(cap) + " bytes)");
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

namespace {

// Writes bytes to a new locked temporary beside path with the permission bits `mode`, syncs it and renames it
// over path. `mode` is the existing file's, and none when path is new. `failed` names what could not be done in
// an error; the temporary never outlives a failure.
FileResult replaceWithTemporary(const std::string& path, std::string_view bytes, std::optional<mode_t> mode,
                                const std::function<std::string(const std::string& temp)>& failed,
                                Durability durability = Durability::Synced) {
  const bool synced = durability == Durability::Synced;
  // Renaming over an existing file is one journalled step: after a power cut the folder holds the old file or
  // the new one, so only a new file's folder entry needs its own sync.
  const bool newEntry = !mode;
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
  if (!synced || !newEntry) return {};

  // A new file is durable only once its folder entry is on disk.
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

// The file at path opened for reading and writing and locked against other appenders: the same file that path names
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
    if (struct stat st{}; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      f.error = failure(FileProblem::NotRegular, cannotText("append to", path, st.st_mode));
      return f;
    }
    f.fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0 && errno == ENOENT) {
      f.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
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

// The journal of an append under way: "device inode size" of the file before it, so that an append a killed
// process left unfinished is taken back off by the next one.
std::string journalOf(const std::string& target) { return target + kAppendJournalSuffix; }

// Under the file's lock: cuts the file back to the size its journal gives when it is still the file the
// journal names and has grown, then removes the journal. False when the cut failed.
bool undoUnfinishedAppend(int fd, const std::string& target, struct stat& st) {
  const std::string journal = journalOf(target);
  const ReadResult r = readWholeFile(journal, 128);
  if (r.problem == FileProblem::NotFound) return true;
  unsigned long long dev = 0, ino = 0;
  long long size = -1;
  const bool parsed = r.text && std::sscanf(r.text->c_str(), "%llu %llu %lld", &dev, &ino, &size) == 3;
  if (parsed && dev == st.st_dev && ino == st.st_ino && size >= 0 && size < st.st_size) {
    if (::ftruncate(fd, size) != 0) return false;
    ::fstat(fd, &st);
  }
  ::unlink(journal.c_str());
  return true;
}

// Writes the pieces one after another from `at`, as few calls as the system allows.
bool writeAllAt(int fd, std::vector<std::string_view> pieces, off_t at) {
  std::size_t first = 0;
  while (first < pieces.size()) {
    std::vector<iovec> chunk;
    for (std::size_t i = first; i < pieces.size() && chunk.size() < IOV_MAX; ++i)
      chunk.push_back({const_cast<char*>(pieces[i].data()), pieces[i].size()});
    ssize_t n = ::pwritev(fd, chunk.data(), static_cast<int>(chunk.size()), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    // Drops what was written: whole pieces, then the written front of a piece cut short.
    for (auto left = static_cast<std::size_t>(n); left > 0;) {
      std::string_view& piece = pieces[first];
      const std::size_t used = std::min(left, piece.size());
      piece.remove_prefix(used);
      left -= used;
      if (piece.empty()) ++first;
    }
    while (first < pieces.size() && pieces[first].empty()) ++first;
  }
  return true;
}

// True when the open file's last byte is not a line break.
bool endsInCutLine(int fd, const struct stat& st) {
  if (st.st_size == 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
}

}  // namespace

bool undoUnfinishedAppend(const std::string& path) {
  const std::string target = appendTarget(path);
  if (struct stat st{}; ::stat(journalOf(target).c_str(), &st) != 0) return true;
  int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    ::unlink(journalOf(target).c_str());
    return true;
  }
  struct stat st {};
  bool ok = ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            undoUnfinishedAppend(fd, target, st);
  ::close(fd);
  return ok;
}

namespace {

// Appends the pieces (whole lines once joined) to path as appendLines describes.
FileResult appendPieces(const std::string& path, std::vector<std::string_view> pieces) {
  const std::string target = appendTarget(path);
  LockedFile file = lockForAppend(target);
  if (file.fd < 0) return file.error;

  // The new lines go in place after what the file holds, so an append costs what it adds. Its journal, written
  // first, gives the size to cut back to: a failure cuts back at once, a killed append at the next one.
  FileResult result;
  const std::string journal = journalOf(target);
  auto failed = [&](const std::string& what) { result = failure(FileProblem::Io, what + ": " + errnoText()); };
  if (!undoUnfinishedAppend(file.fd, target, file.st)) {
    failed("cannot take an unfinished append off " + path);
  } else {
    if (endsInCutLine(file.fd, file.st)) pieces.insert(pieces.begin(), "\n");
    const off_t before = file.st.st_size;
    const std::string entry = std::to_string(file.st.st_dev) + " " + std::to_string(file.st.st_ino) + " " +
                              std::to_string(before) + "\n";
    int j = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    const bool journalled = j >= 0 && writeAll(j, entry);
    if (j >= 0) ::close(j);
    if (!journalled) {
      failed("cannot append to " + path);
    } else if (!writeAllAt(file.fd, std::move(pieces), before) || ::fsync(file.fd) != 0) {
      failed("cannot append to " + path);
      // With the old size back the journal has nothing left to undo; without it the next append undoes this one.
      if (::ftruncate(file.fd, before) != 0) return ::close(file.fd), result;
    }
    if (j >= 0) ::unlink(journal.c_str());
  }
  // A file this append created and could not fill is taken away again, so a failure leaves no trace.
  if (!result && file.created) ::unlink(target.c_str());
  ::close(file.fd);
  return result;
}

}  // namespace

FileResult appendLines(const std::string& path, std::span<const std::string> lines) {
  if (lines.empty()) return {};
  std::vector<std::string_view> pieces;
  pieces.reserve(2 * lines.size());
  for (const std::string& line : lines) {
    pieces.emplace_back(line);
    pieces.emplace_back("\n");
  }
  return appendPieces(path, std::move(pieces));
}

FileResult appendText(const std::string& path, std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string_view> pieces{text};
  if (text.back() != '\n') pieces.emplace_back("\n");
  return appendPieces(path, std::move(pieces));
}

FileResult writeFileAtomic(const std::string& path, std::string_view bytes, Durability durability) {
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode))
    return failure(FileProblem::NotRegular, cannotText("replace", path, old.st_mode));
  return replaceWithTemporary(
      path, bytes, existed ? std::optional<mode_t>(old.st_mode) : std::nullopt,
      [&](const std::string& temp) { return temp.empty() ? "cannot replace " + path : "cannot write " + temp; },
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
