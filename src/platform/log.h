// The debug log: every line goes to stderr, to an optional file, and to an in-memory copy that tests read.
#pragma once
#include <string>
#include <vector>

namespace tw {

class Log {
 public:
  Log() = default;
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  ~Log();

  void write(const std::string& line);
  // Copies every later line to the file: a new file, or appended to what it holds. "" when it is open, else
  // the line that says why not.
  std::string openFile(const std::string& path, bool append = false);
  // Why the log file stopped taking lines ("cannot write log file F: reason"); "" while every line reached it.
  // The file takes no line after one failed.
  const std::string& fileError() const { return fileError_; }
  // A log file is open and has taken every line written so far, at least one: a copy elsewhere can stop.
  bool fileConfirmed() const { return fd_ >= 0 && fileLines_ > 0; }
  void setEcho(bool on) { echo_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Drops the in-memory copy (a long-lived engine that runs many inputs keeps only the current one's lines).
  void clearLines() { lines_.clear(); }
  bool contains(const std::string& line) const;

 private:
  void writeToFile(const std::string& line);
  void closeFile();
  std::vector<std::string> lines_;
  int fd_ = -1;
  std::string filePath_;
  std::string fileError_;
  long fileLines_ = 0;
  bool echo_ = true;
};

}  // namespace tw
