// Whole-file reads that never block on a FIFO, appends of whole lines, and atomic rewrites. No engine, no SDL.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

// What stopped a file operation; None when it worked.
enum class FileProblem { None, NotFound, NotRegular, TooLarge, Io };

// The outcome of a write or append: error is one line naming the file when !ok.
struct FileResult {
  bool ok = true;
  FileProblem problem = FileProblem::None;
  std::string error;
  explicit operator bool() const { return ok; }
};

// The whole content, or why not: problem and a one-line error naming the file and what was found there.
struct ReadResult {
  std::optional<std::string> text;
  FileProblem problem = FileProblem::None;
  std::string error;
};

// The text after a UTF-8 byte-order mark at its start (the text itself when there is none): editors on some
// systems put one before the first line of a raw or record file.
std::string_view withoutByteOrderMark(std::string_view text);

// "a directory", "a FIFO", "a socket", "a character device", "a block device", "a regular file", or
// "no file" for what is at path, without opening it.
std::string describeFileAt(const std::string& path);

// Reads a regular file whole (bytes, unchanged). Anything else is refused without being opened for a blocking
// read; a file larger than maxBytes is refused too.
ReadResult readWholeFile(const std::string& path, std::optional<std::size_t> maxBytes = std::nullopt);

// Appends each line followed by a line feed, creating the file when missing; a file whose last line has no line
// feed gets one first. The lines are written in place after the file's end, under a lock on the file (appends
// from several processes all land, one after another), and synced; so an append costs what it adds, not what
// the file holds. It is whole or absent: a journal beside the file (path + ".appending", the size before) lets
// a failed write (a full disk) cut the file back at once and the next append undo one a killed process left
// unfinished. Refuses a path that holds something other than a regular file. Does not create missing folders;
// no lines at all change nothing.
FileResult appendLines(const std::string& path, std::span<const std::string> lines);

// appendLines for text that is whole lines already (a line feed is added after a last line that has none).
FileResult appendText(const std::string& path, std::string_view text);

// Undoes an append to path that a killed process left unfinished (what the next append does first): the file
// goes back to its size before that append. True when there was none or it was undone.
bool undoUnfinishedAppend(const std::string& path);

// Synced: on disk before the call returns. Cached: in the system's cache, written out later; a power cut may
// leave the old content (or an empty file) in its place, a killed process never does.
enum class Durability { Synced, Cached };

// Replaces path with bytes so that a reader sees either the old content or the new, never a mix: writes a
// uniquely named temporary beside it (path + ".tmp-" + 6 characters), syncs it (Synced), renames it over path
// and, for a new file, syncs the folder (Synced): a rename over an existing file leaves the old file or the new
// one after a power cut, never neither. The temporary is locked while it exists, so removeStaleTemporaries never takes a live one.
// An existing file keeps its permission bits; a new one gets 0666 less the umask. Refuses a path that holds
// something other than a regular file. Does not create missing folders.
FileResult writeFileAtomic(const std::string& path, std::string_view bytes, Durability durability = Durability::Synced);

// Removes temporaries of writeFileAtomic for path (and the ".tmp." names older builds left) that are older
// than minAge and not locked by a live writer. Returns how many were removed.
int removeStaleTemporaries(const std::string& path, std::chrono::seconds minAge = std::chrono::minutes(10));

}  // namespace tw
