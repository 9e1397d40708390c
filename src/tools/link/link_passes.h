// The two passes over link collections: the good-level check of solved boards and the pair counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/link/link_levels.h"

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
PassResult runCheckPass(std::string_view text);

// The pair count of a board: its upper-case letters divided by 2.
int CheckColorNumbers(std::string_view level);

// The pair-count pass: `line` is the one line to append, "{" + c1 + "," + ... + c120 + "," + "}", and the
// log holds "Done!!". A level without a record counts the board before it again. On error `line` is empty.
struct PairCountResult {
  std::string line;
  PassResult pass;
};
PairCountResult runPairCountPass(std::string_view text);

}  // namespace tw::link
