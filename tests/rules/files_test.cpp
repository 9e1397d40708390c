// Tests of whole-file reads, line appends, atomic rewrites and the removal of stale temporaries.
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "rules/files.h"
#include "special_files.h"
#include "test_support.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class FilesFolder : public ::testing::Test {
 protected:
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted to compare with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string at(const std::string& name) const { return (dir / name).string(); }
  test::TempDir temp;
  // Members are initialised in the order they are declared, so `temp` must stay above `dir`, which
  // takes its path from it.
  fs::path dir = temp.path();
};

TEST_F(FilesFolder, ReadGivesTheBytesUnchanged) {
  // The length is given because the text holds a zero byte, where a plain C string would end: 8 +
  // 2 + 14 characters, the zero and 0xff make 26.
  const std::string bytes = std::string("line one\r\nno final break\0\xff", 26);
  test::writeText(at("a.txt"), bytes);
  test::writeText(at("empty.txt"), "");
  EXPECT_EQ(readWholeFile(at("a.txt")).text, bytes);
  EXPECT_EQ(readWholeFile(at("a.txt"), bytes.size()).text, bytes) << "a file exactly at the cap is read";
  // With a cap of zero an empty file still reads well. Its text is present and empty, which
  // differs from the missing text of a failure.
  ReadResult empty = readWholeFile(at("empty.txt"), 0);
  ASSERT_TRUE(empty.text) << empty.error;
  EXPECT_EQ(*empty.text, "");
}

TEST_F(FilesFolder, ReadRefusesWhatIsNotAReadableRegularFileNamingIt) {
  // One byte over the cap of 100, the smallest size that must be refused.
  test::writeText(at("big.txt"), std::string(101, 'x'));
  ReadResult big = readWholeFile(at("big.txt"), 100);
  EXPECT_FALSE(big.text);
  EXPECT_EQ(big.problem, FileProblem::TooLarge);
  EXPECT_NE(big.error.find("too large"), std::string::npos) << big.error;

  // A missing file and a missing folder are reported as the same problem.
  for (const std::string& missing : {at("none.txt"), at("no/folder.txt")}) {
    ReadResult r = readWholeFile(missing);
    EXPECT_EQ(r.problem, FileProblem::NotFound) << missing;
    EXPECT_NE(r.error.find(missing), std::string::npos) << r.error;
  }

  for (const auto& c : test::specialFileCases(true)) {
    SCOPED_TRACE(c.found);
    const std::string p = at("special");
    c.make(p);
    EXPECT_EQ(describeFileAt(p), c.found);
    // Opening some special files, such as a FIFO without a writer, can block for good, so the read
    // runs under a time limit.
    EXPECT_TRUE(test::finishesInTime([&] {
      ReadResult r = readWholeFile(p, 1000);
      bool named = !r.text && r.problem == FileProblem::NotRegular && r.error.find(c.found) != std::string::npos &&
                   r.error.find(p) != std::string::npos;
      // The body can hand back only true or false, so the error text is printed here.
      if (!named) std::fprintf(stderr, "error was: %s\n", r.error.c_str());
      return named;
    })) << "blocked, or the error does not name "
        << c.found;
    // Each case makes its file at the same path, so the last one has to go first.
    fs::remove_all(p);
  }
}

TEST_F(FilesFolder, AppendCreatesTheFileAndAddsWholeLinesAfterWhatItHeld) {
  const std::string p = at("out.data");
  const std::vector<std::string> first = {"", "Level 1", "AB##", ""};
  ASSERT_TRUE(appendLines(p, first));
  const std::vector<std::string> second = {"Solution 1"};
  FileResult r = appendLines(p, second);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(test::readText(p), "\nLevel 1\nAB##\n\nSolution 1\n");
  // No lines is a success that changes nothing, not even by a line break.
  EXPECT_TRUE(appendLines(p, {}));
  EXPECT_EQ(test::readText(p), "\nLevel 1\nAB##\n\nSolution 1\n");
}

TEST_F(FilesFolder, AppendRefusesWhatItCannotWriteWithAnErrorNamingIt) {
  const std::vector<std::string> lines = {"x"};
  FileResult noFolder = appendLines(at("missing/out.data"), lines);
  EXPECT_FALSE(noFolder.ok);
  EXPECT_EQ(noFolder.problem, FileProblem::NotFound);
  EXPECT_NE(noFolder.error.find("missing/out.data"), std::string::npos) << noFolder.error;

  for (const auto& c : test::specialFileCases(true)) {
    SCOPED_TRACE(c.found);
    const std::string p = at("special");
    c.make(p);
    EXPECT_TRUE(test::finishesInTime([&] {
      FileResult r = appendLines(p, lines);
      return !r.ok && r.problem == FileProblem::NotRegular && r.error.find(c.found) != std::string::npos;
    })) << "blocked, or the error does not name "
        << c.found;
    fs::remove_all(p);
  }
}

TEST_F(FilesFolder, AppendGivesACutLastLineItsLineBreakFirst) {
  const std::string p = at("cut.data");
  // The last line lacks its break, so without a repair "Level 2" would be glued onto "ABC".
  test::writeText(p, "Level 1\nABC");
  const std::vector<std::string> lines = {"Level 2", "DEF"};
  ASSERT_TRUE(appendLines(p, lines));
  EXPECT_EQ(test::readText(p), "Level 1\nABC\nLevel 2\nDEF\n");
  test::writeText(p, "");
  ASSERT_TRUE(appendLines(p, lines));
  EXPECT_EQ(test::readText(p), "Level 2\nDEF\n") << "an empty file gets no blank line first";
}

// Appends killed at random moments: the next append first takes a cut one back off, so the file holds the old
// bytes and then either the whole killed append or none of it. Every append writes in place (same file).
TEST_F(FilesFolder, AKilledAppendIsWholeOrAbsentOnceTheNextAppendHasRun) {
  const std::string p = at("big.data");
  const std::string block(64 * 1024 - 1, 'R');
  // Each line is 65535 letters and a break, 64 KiB, and 128 of them make the append long enough
  // for a kill to land inside it.
  const std::vector<std::string> payload(128, block);  // 8 MiB of lines
  // A fixed seed gives the same delays on each run, though where the kill lands still depends on
  // the machine.
  std::mt19937 pick(3);
  int whole = 0, absent = 0, cut = 0;
  for (int trial = 0; trial < 12; ++trial) {
    test::writeText(p, "old\n");
    struct stat before {};
    ::stat(p.c_str(), &before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves without running destructors, so the child cannot remove the folder the parent
    // still uses.
    if (child == 0) ::_exit(appendLines(p, payload).ok ? 0 : 1);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 12000)(pick)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // A journal still there after the kill means the append was cut short. It has to be counted
    // now, because the next append removes it.
    cut += fs::exists(p + ".appending");
    const std::vector<std::string> next = {"next"};
    ASSERT_TRUE(appendLines(p, next)) << "trial " << trial;
    const std::string text = test::readText(p);
    struct stat after {};
    ::stat(p.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the append wrote a new file instead of growing this one";
    // Nothing of the killed append is left, either because it never began to write or because it
    // was undone.
    if (text == "old\nnext\n") {
      ++absent;
    } else {
      // The 4 bytes of "old" and its break, 128 * 65536 bytes of payload and the 5 of "next" and
      // its break: 8388617.
      ASSERT_EQ(text.size(), 4 + payload.size() * (block.size() + 1) + 5) << "trial " << trial;
      EXPECT_TRUE(text.starts_with("old\n" + block + "\n") && text.ends_with(block + "\nnext\n")) << "trial " << trial;
      ++whole;
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"big.data"}) << "trial " << trial;
  }
  // The counts are printed and not checked, since they depend on timing.
  std::printf("killed appends: %d whole, %d absent (%d of them cut short and undone)\n", whole, absent, cut);
}

// A journal left beside a file is only followed for the file it names: one naming a file since replaced (another
// inode) cuts nothing, and either way it is gone after the next append or undoUnfinishedAppend.
TEST_F(FilesFolder, AStaleAppendJournalCutsNothing) {
  const std::string p = at("levels.txt");
  for (bool viaAppend : {true, false}) {
    test::writeText(p, "Level 1\nABC\n");
    // Device 1, inode 1 and size 3 do not name this file. If the journal were followed anyway,
    // only "Lev" would remain.
    test::writeText(p + ".appending", "1 1 3\n");
    if (viaAppend) {
      const std::vector<std::string> lines = {"Level 2"};
      ASSERT_TRUE(appendLines(p, lines));
      EXPECT_EQ(test::readText(p), "Level 1\nABC\nLevel 2\n");
    } else {
      ASSERT_TRUE(undoUnfinishedAppend(p));
      EXPECT_EQ(test::readText(p), "Level 1\nABC\n");
    }
    EXPECT_EQ(entries(), std::vector<std::string>{"levels.txt"}) << viaAppend;
  }
  // A journal of this very file cuts it back to the size it names.
  struct stat st {};
  ::stat(p.c_str(), &st);
  // The journal holds the device, the inode and the size to go back to. 8 is the length of "Level
  // 1" with its break, so the "ABC" line is cut off.
  test::writeText(p + ".appending", std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " 8\n");
  ASSERT_TRUE(undoUnfinishedAppend(p));
  EXPECT_EQ(test::readText(p), "Level 1\n");
  EXPECT_EQ(entries(), std::vector<std::string>{"levels.txt"});
}

TEST_F(FilesFolder, AppendThroughALinkGrowsItsTargetAndKeepsTheFilesMode) {
  test::writeText(at("target.txt"), "a\n");
  ::chmod(at("target.txt").c_str(), 0640);
  // The link's target is relative, so it is resolved from the link's own folder and not from the
  // working directory.
  fs::create_symlink("target.txt", dir / "link.txt");
  const std::vector<std::string> lines = {"b"};
  ASSERT_TRUE(appendLines(at("link.txt"), lines));
  // Renaming a new file over the path would have replaced the link itself.
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(test::readText(at("target.txt")), "a\nb\n");
  struct stat st {};
  ASSERT_EQ(::stat(at("target.txt").c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds along with the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"link.txt", "target.txt"})) << "no temporary is left";
}

// Runs `body` in a child process with a mount table of its own and a tmpfs of `bytes` mounted on `folder`;
// true when body returned true. Nothing when no tmpfs can be mounted here (not root, or no mount namespaces).
std::optional<bool> inSmallTmpfs(const std::string& folder, std::size_t bytes, const std::function<bool()>& body) {
  // An exit code apart from the 0 and 1 that report the body's result, so the parent can tell
  // "could not run" from "failed".
  constexpr int kCannotMount = 77;
  pid_t child = ::fork();
  if (child == 0) {
    const std::string size = "size=" + std::to_string(bytes);
    // The order matters: first a mount table of the child's own, then private propagation so that
    // mounts do not spread back to the parent's, and only then the tmpfs. It goes away with the
    // child.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
      ::_exit(kCannotMount);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) return std::nullopt;
  // A child killed by a signal did not exit normally, so it counts as a failure too.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Prints what went wrong in the child; true when `ok`.
bool check(bool ok, const std::string& what) {
  // A gtest failure noted in a forked child is lost when the child exits, so the reason goes to
  // stderr and only the result travels back.
  if (!ok) std::fprintf(stderr, "failed: %s\n", what.c_str());
  return ok;
}

TEST_F(FilesFolder, AppendOnAFullDiskLeavesTheFileAsItWasAndNoTemporary) {
  const std::string old = "Level 1\nABC";  // its last line is cut, so the append would add a line break too
  const std::optional<bool> ok = inSmallTmpfs(dir.string(), 64 * 1024, [&] {
    // Written before the disk is filled, so the file has its old bytes in place when room runs
    // out.
    test::writeText(at("levels.txt"), old);
    // Fill the disk to its last byte.
    int fd = ::open(at("filler").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    // Whole blocks first for speed; the single bytes after them use up what is too small for a
    // block.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    // The file's last page may still have room on a full tmpfs. With 4 KiB pages a line of 5000
    // bytes cannot fit there, so the append may begin to write but cannot finish.
    const std::vector<std::string> lines = {"Level 2", std::string(5000, 'D')};
    const FileResult full = appendLines(at("levels.txt"), lines);
    // `&=` does not stop at the first false, so each check runs and prints its own failure.
    bool good = check(!full.ok, "the append on a full disk fails");
    good &= check(full.error.find(at("levels.txt")) != std::string::npos, "the error names the file: " + full.error);
    good &= check(test::readText(at("levels.txt")) == old, "the file keeps its old bytes");
    good &= check(entries() == std::vector<std::string>{"filler", "levels.txt"}, "no temporary is left");
    // Here the append would create the file itself, so undoing it means removing the file and not
    // leaving an empty one.
    const FileResult fresh = appendLines(at("new.txt"), lines);
    good &= check(!fresh.ok && !fs::exists(at("new.txt")), "a file the failed append created is gone again");
    // Frees the space, to show that the failed append left nothing behind that spoils a later one.
    fs::remove(at("filler"));
    good &= check(appendLines(at("levels.txt"), lines).ok, "with room again the append lands");
    good &= check(test::readText(at("levels.txt")) == old + "\nLevel 2\n" + lines[1] + "\n",
                  "whole, after a line break");
    return good;
  });
  // No result means the body never ran, so the test is skipped instead of passing or failing.
  if (!ok) GTEST_SKIP() << "no tmpfs can be mounted here (needs root and mount namespaces)";
  EXPECT_TRUE(*ok) << "see the lines above";
}

// Writers in several processes append four-line records at once; each record must come out whole.
TEST_F(FilesFolder, AppendsFromSeveralProcessesNeverInterleave) {
  const std::string p = at("shared.data");
  constexpr int kWriters = 4, kRecords = 200;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int n = 0; n < kRecords; ++n) {
        const std::string id = std::to_string(w) + ":" + std::to_string(n);
        // The number stands in the second and fourth lines and the letter belongs to the writer,
        // so a line from another record shows at once.
        const std::vector<std::string> record = {"", "Level " + id, std::string(200, static_cast<char>('a' + w)), id};
        if (!appendLines(p, record)) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::vector<std::string> lines = test::linesOf(test::readText(p));
  // 4 lines * 4 writers * 200 records = 3200.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(4 * kWriters * kRecords));
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < lines.size(); i += 4) {
    ASSERT_EQ(lines[i], "") << "line " << i + 1;
    // rfind from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(lines[i + 1].rfind("Level ", 0), 0u) << "line " << i + 2;
    const std::string id = lines[i + 1].substr(6);
    // The first character of the number is the writer's digit, so '2' must go with a line of 'c'.
    // This holds while there are at most ten writers.
    ASSERT_EQ(lines[i + 2], std::string(200, static_cast<char>('a' + (id[0] - '0')))) << "line " << i + 3;
    ASSERT_EQ(lines[i + 3], id) << "line " << i + 4;
    ++seen[id];
  }
  // 800 different numbers in 800 records, so none is missing and none came twice.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters * kRecords));
}

TEST_F(FilesFolder, AtomicWriteReplacesTheWholeFileAndLeavesNothingElse) {
  const std::string p = at("levels.txt");
  // Longer than the text that follows, so a rewrite that left the old tail would be noticed.
  ASSERT_TRUE(writeFileAtomic(p, "first version, quite a bit longer\n"));
  FileResult r = writeFileAtomic(p, "second\n");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(test::readText(p), "second\n");
  EXPECT_TRUE(writeFileAtomic(p, ""));
  EXPECT_EQ(test::readText(p), "");
  EXPECT_EQ(entries(), std::vector<std::string>{"levels.txt"});
}

TEST_F(FilesFolder, AtomicWriteKeepsTheModeOfTheFileItReplacesAndHonoursTheUmask) {
  const std::string kept = at("kept.txt");
  test::writeText(kept, "old");
  // Mode 0640, which differs from the 0644 a new file gets under the usual umask of 022, so a mode
  // that was not carried over shows.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(writeFileAtomic(kept, "new"));
  EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  mode_t previous = ::umask(022);
  // The umask belongs to the whole process, so it is put back before the ASSERT, which could leave
  // the test early. A new file gets 0666 without the bits of 022, which is 0644.
  FileResult r = writeFileAtomic(at("fresh.txt"), "new");
  ::umask(previous);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(fs::status(at("fresh.txt")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(FilesFolder, AtomicWriteRefusesWhatItCannotReplaceAndLeavesNoTemporary) {
  FileResult noFolder = writeFileAtomic(at("missing/x.txt"), "x");
  EXPECT_FALSE(noFolder.ok);
  EXPECT_EQ(noFolder.problem, FileProblem::NotFound);
  for (const auto& c : test::specialFileCases(true)) {
    SCOPED_TRACE(c.found);
    const std::string p = at("special");
    c.make(p);
    FileResult r = writeFileAtomic(p, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.found), std::string::npos) << r.error;
    EXPECT_EQ(entries(), std::vector<std::string>{"special"});
    // The name alone could also belong to a regular file put in its place, so the kind is checked
    // as well.
    EXPECT_EQ(describeFileAt(p), c.found);
    fs::remove_all(p);
  }
}

// Processes rewriting one file at once, while another keeps removing temporaries it may take: every write
// succeeds and the file always holds one writer's whole text.
TEST_F(FilesFolder, ConcurrentAtomicWritesAllSucceedAndNeverMix) {
  const std::string p = at("shared.txt");
  // The file is whole from the start, so a reader that comes before the first rewrite also finds
  // 5000 equal characters.
  ASSERT_TRUE(writeFileAtomic(p, std::string(5000, '-')));
  constexpr int kWriters = 3, kRounds = 150;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The alarm ends a child that hangs, for instance on a lock. The parent's wait then returns
    // and sees a child that did not exit normally.
    if (child == 0) {
      ::alarm(120);
      int failures = 0;
      for (int n = 0; n < kRounds; ++n) {
        // Each writer is also a cleaner, with an age limit of just one second, so removals run
        // among the other writers' work.
        removeStaleTemporaries(p, std::chrono::seconds(1));
        if (!writeFileAtomic(p, std::string(5000, static_cast<char>('a' + w)))) ++failures;
        ReadResult read = readWholeFile(p);
        // value_or returns a temporary, which the const reference keeps alive. A failed read gives
        // an empty text, whose size already differs, so t[0] is not looked at.
        const std::string& t = read.text.value_or("");
        if (t.size() != 5000 || std::count(t.begin(), t.end(), t[0]) != 5000) ++failures;
      }
      ::_exit(failures == 0 ? 0 : 1);
    }
    children.push_back(child);
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed or a read saw a mix";
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"shared.txt"});
}

TEST_F(FilesFolder, OnlyStaleUnlockedTemporariesOfThatFileAreRemoved) {
  // An hour is well past the ten minutes used below, so a file with this time is spared only for
  // its name or its lock.
  const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const std::string p = at("save.data");
  test::writeText(p, "the file itself");
  // The file itself is made old too, so its age is not what protects it.
  fs::last_write_time(p, longAgo);
  struct Case {
    const char* name;
    bool old;
    bool removed;
  };
  // A temporary's name is the file's own name, ".tmp", a dash or a dot, and exactly six
  // characters. Name and age must both fit: "mine" is too short, and the young file has the right
  // name but not the age.
  const std::vector<Case> cases = {
      {"save.data.tmp-Ab12Cd", true, true},    // this build's name
      {"save.data.tmp.xY98zW", true, true},    // older builds' name
      {"save.data.tmp-Young1", false, false},  // may be a writer between creating and locking it
      {"save.data.tmp-mine", true, false},     // not a temporary name
      {"save.data.tmp-1234567", true, false},  // suffix too long
      {"other.data.tmp-Ab12Cd", true, false},  // another file's temporary
      {"save.data.bad.20240101-000000", true, false},
  };
  for (const auto& c : cases) {
    test::writeText(at(c.name), "x");
    if (c.old) fs::last_write_time(at(c.name), longAgo);
  }
  const std::string locked = at("save.data.tmp-Locked");
  test::writeText(locked, "a writer is still at work");
  fs::last_write_time(locked, longAgo);
  // flock locks belong to an open file description, so this one also holds against another open in
  // the same process. A descriptor opened for reading is enough for an exclusive lock.
  int lockFd = ::open(locked.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(lockFd, LOCK_EX), 0);

  // Just the first two cases count; the locked file is as old and as well named but stays.
  EXPECT_EQ(removeStaleTemporaries(p, std::chrono::minutes(10)), 2);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(at(c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(p));
  EXPECT_TRUE(fs::exists(locked)) << "a locked temporary belongs to a live writer";

  ::close(lockFd);  // the writer is gone
  // Closing the only descriptor released the lock, and the age had not changed, so the same call
  // now takes the file.
  EXPECT_EQ(removeStaleTemporaries(p, std::chrono::minutes(10)), 1);
  EXPECT_FALSE(fs::exists(locked));
}

}  // namespace
}  // namespace tw
