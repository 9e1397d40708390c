// The two passes over link collections: the good-level check of solved boards and the pair counts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/link_levels.h"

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

// What a pass logs, in order. When `error` is set the pass stopped there (level 1 missing, or a header
// on the last line); the tools exit 1 with error->text() and the scenes log it.
struct PassResult {
  std::vector<std::string> log;
  std::optional<ReadError> error;
};

// The check pass over a line-form collection: "Level i : Bad" for each level 1 to 120 that fails (a
// board that is no link board fails too, with a second line giving the reason), then "Done!!". A level
// without a record is tested again with the board before it.
// `progress(done, 120)` follows the levels.
PassResult runCheckPass(std::string_view text, const std::function<void(int, int)>& progress = {});

// The pair count of a board: its upper-case letters divided by 2.
int CheckColorNumbers(std::string_view level);

// The pair-count pass: `line` is the one line to append, "{" + c1 + "," + ... + c120 + "," + "}", and the
// log holds "Done!!". A level without a record counts the board before it again. On error `line` is empty.
struct PairCountResult {
  std::string line;
  PassResult pass;
};
PairCountResult runPairCountPass(std::string_view text, const std::function<void(int, int)>& progress = {});

// Where the link screens and tools read and write: text resources by name (nothing when missing), the
// debug log, and the app's data folder that output files are appended in.
struct LinkIo {
  std::function<std::optional<std::string>(const std::string&)> readResource;
  std::function<void(const std::string&)> log;
  std::string dataDir;
  std::function<void(int, int)> progress;  // levels done of all; may be empty
};

// The outcome of a whole pass or write. When !ok, `error` is the one line it logged about the failure.
struct LinkOutcome {
  bool ok = true;
  std::string error;
  int badLevels = 0;  // check pass only
};

// The check pass as its scene runs it: reads "LinkLevels7x7" and logs every line of runCheckPass. A
// missing resource, level 1 missing or a header on the last line logs one line and fails.
LinkOutcome checkLinksPass(const LinkIo& io);

// The pair-count pass as its scene runs it: reads "DunmereLevels9x9", appends its line to
// "DunmereLevelLineData.txt" in the data folder, then logs "Done!!". Any failure logs one line instead.
LinkOutcome countPairsPass(const LinkIo& io);

// Appends an editor record (linkEditorRecord, roadEditorRecord) to `fileName` in the data folder. When the
// file cannot be written it logs one line and fails, so the editor shows no sign and opens no popup.
LinkOutcome appendEditorRecord(const LinkIo& io, std::string_view fileName, const std::vector<std::string>& lines);

// The player's level: level `level` of "LinkLevels" in row form. When the resource is missing, holds no
// record for the level or the record is cut short or malformed, it logs one line and returns the error;
// its text() is the message the player shows.
std::variant<RowFormLevel, ReadError> readPlayerLevel(const LinkIo& io, int level);

}  // namespace tw::link
