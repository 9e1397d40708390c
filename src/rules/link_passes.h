// The two passes over link collections: the good-level check of solved boards and the pair counts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/link_levels.h"
#include "rules/stepper.h"

namespace tw::link {

// Both passes read levels 1 to this from their collection.
inline constexpr int kPassLevels = 120;

// Resources the passes read and the files the link tools append to, in the data folder.
inline constexpr std::string_view kCheckedCollection = "LinkLevels7x7";
inline constexpr std::string_view kCountedCollection = "DunmereLevels9x9";
inline constexpr std::string_view kPlayerCollection = "LinkLevels";
inline constexpr std::string_view kPairCountFile = "DunmereLevelLineData.txt";
inline constexpr std::string_view kLinkEditorFile = "LineLevelData.data";
inline constexpr std::string_view kRoadEditorFile = "Fennick_Brisa.data";

// The good-level test: every colour's line, walked cell by cell from its first dot in reading order,
// reaches the other dot, and the walks together cover every line cell. The fields keep the state of the
// last test, as the check tool shows it.
struct GoodLevelWalk {
  std::string LevelData;
  std::string GameData;  // LevelData with line cells emptied; the walks put them back
  int Dimension = 0;
  int PrePosition = -1;
  int EndPosition = 0;
  int UpperLetterCount = 0;
  int CompletedLineCount = 0;

  bool CheckIsGoodLevel(std::string_view level);
  // Walks at most 51 steps from the dot at StartPoint; true when it reaches the other dot of its letter.
  bool CompletedAllLines(int StartPoint);
  // The next cell of a walk: right, left, down, up, skipping the cell it came from; startPosition
  // itself when no neighbour has its letter.
  int FindNextPoint(int startPosition) const;
};

// Where the link screens and tools read and write: text resources by name (nothing when missing), the
// debug log, and the app's data folder that output files are appended in.
struct LinkIo {
  std::function<std::optional<std::string>(const std::string&)> readResource;
  std::function<void(const std::string&)> log;
  std::string dataDir;
  bool dryRun = false;  // the passes' appends are only counted (RunSinks::dryRun)
};

// A pass over levels 1 to 120 of a line-form collection, as a stepper: the first step reads the resource, each
// later one visits ten levels, and a last one finishes. A level without a record gets the board before it
// again; a missing resource, level 1 missing or a header on the last line logs one line and fails the run.
// Progress counts levels.
class LinkPassRun : public Stepper {
 public:
  // `levels`: the pass reads levels 1 to this (a designer's own file may hold fewer than the collections).
  LinkPassRun(const LinkIo& io, std::string_view collection, int levels = kPassLevels);
  // Why the collection could not be read to its end, when that failed the run.
  const std::optional<ReadError>& readError() const { return readError_; }

 protected:
  bool advance() override;
  // One level; false stops the pass (after a fail()).
  virtual bool visit(int level, std::string_view board, int boardLine) = 0;
  // After level 120.
  virtual void finish() = 0;
  // Fails the run with `error`, its line naming the collection.
  void failRead(const ReadError& error);

 private:
  std::function<std::optional<std::string>(const std::string&)> readResource_;
  std::string collection_;
  std::string text_;
  std::vector<std::string_view> lines_;
  std::string_view board_;
  int boardLine_ = 0;
  bool read_ = false;
  std::optional<ReadError> readError_;
};

// The check pass over "LinkLevels7x7": "Level i : Bad" for each level that fails the good-level test (a board
// that is no link board fails too, with a second line giving the reason), then "Done!!".
class CheckLinksRun : public LinkPassRun {
 public:
  explicit CheckLinksRun(const LinkIo& io, std::string_view collection = kCheckedCollection, int levels = kPassLevels);
  int badLevels() const { return badLevels_; }

 protected:
  bool visit(int level, std::string_view board, int boardLine) override;
  void finish() override;

 private:
  GoodLevelWalk walk_;
  int badLevels_ = 0;
};

// The pair count of a board: its upper-case letters divided by 2.
int CheckColorNumbers(std::string_view level);

// The pair-count pass over "DunmereLevels9x9": appends "{" + c1 + "," + ... + c120 + "," + "}" as one line to
// "DunmereLevelLineData.txt" in the data folder, then logs "Done!!". A board that is no link board, like a
// failed write, logs one line and fails the run.
class CountPairsRun : public LinkPassRun {
 public:
  explicit CountPairsRun(const LinkIo& io, std::string_view collection = kCountedCollection, int levels = kPassLevels);
  // The line appended (or to be appended): complete once level 120 is counted.
  const std::string& line() const { return line_; }

 protected:
  bool visit(int level, std::string_view board, int boardLine) override;
  void finish() override;

 private:
  std::string counts_, line_;
};

// The outcome of an editor's write. When !ok, `error` is the one line it logged about the failure.
struct LinkOutcome {
  bool ok = true;
  std::string error;
};

// Appends an editor record (linkEditorRecord, roadEditorRecord) to `fileName` in the data folder. When the
// file cannot be written it logs one line and fails, so the editor shows no sign and opens no popup.
LinkOutcome appendEditorRecord(const LinkIo& io, std::string_view fileName, const std::vector<std::string>& lines);

// The player's level: level `level` of "LinkLevels" in row form. When the resource is missing, holds no
// record for the level, the record is cut short or malformed, or a letter of its board stands on one cell
// or on more than two, it logs one line and returns the error;
// its text() is the message the player shows.
// A record in the line form is read too: its solved board's puzzle, in N rows.
std::variant<RowFormLevel, ReadError> readPlayerLevel(const LinkIo& io, int level);

}  // namespace tw::link
