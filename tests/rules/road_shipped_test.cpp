// The shipped road content: every collection record replayed back to its road, headers that match, no record
// joined before its first slide or given away soon after, packs rising from Practice to Extreme, and raw
// resources the converters accept.
#include <gtest/gtest.h>


#include "oracles/road_tile_reader.h"
#include "rules/road_collections.h"
#include "rules/road_convert.h"
#include "rules/road_rating.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"
#include "rules/road_runs.h"
#include "test_support.h"

namespace tw::road {
namespace {

// Reads from the source tree; names are passed without folder or extension, as the loaders get
// them.
std::string shipped(const std::string& name) { return test::sourceText("resources/road/" + name + ".txt"); }

TEST(RoadShipped, EveryCollectionRecordUndoesToItsRoad) {
  for (const std::string& name : levelCollectionNames()) {
    const std::string text = shipped(name);
    // Replays every solution backwards to the answer and checks the header counts.
    const CollectionCheck check = checkCollection(text);
    EXPECT_TRUE(check.problems.empty()) << name << ": " << (check.problems.empty() ? "" : check.problems.front());
    // The scan reads 80 levels of each collection, so fewer would be reported there.
    EXPECT_GE(check.records.size(), 80u) << name;
    // The board size is the single digit after "Levels_", at index 7: 4 in "Levels_4x4_Easy".
    const int n = name[7] - '0';
    const std::vector<std::string_view> lines = textLines(text);
    // The bound leaves out an incomplete last record, which checkCollection has already reported.
    for (std::size_t at = 0; at + 5 <= lines.size(); at += 5) {
      EXPECT_EQ(parseLevelHeader(lines[at]).number, static_cast<int>(at / 5) + 1) << name << " line " << at + 1;
      EXPECT_EQ(lines[at + 1].size(), static_cast<std::size_t>(n * n)) << name << " line " << at + 2;
    }
  }
}

TEST(RoadShipped, NoRecordIsJoinedBeforeItsFirstSlideOrGivenAwaySoonAfter) {
  // Read with tile rules of the test's own: none starts joined, and none that joins within three slides
  // claims five or more slides beyond that.
  for (const std::string& name : levelCollectionNames()) {
    const std::string text = shipped(name);
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t at = 0; at + 5 <= lines.size(); at += 5) {
      const std::string layout(lines[at + 1]);
      const int moves = parseLevelHeader(lines[at]).moves;
      const int fewest = oracle::slidesToJoinPlain(layout, 3);
      EXPECT_NE(fewest, 0) << name << " level " << at / 5 + 1 << " is joined before any slide: " << layout;
      if (fewest > 0) {
        EXPECT_LT(moves, fewest + 5) << name << " level " << at / 5 + 1 << " joins after " << fewest
                                     << " slides and records " << moves << ": " << layout;
      }
    }
  }
}

TEST(RoadShipped, PacksRiseFromPracticeToExtremeByFewestSlides) {
  // Each pack runs from its easiest record to its hardest, and the next pack starts where it ended.
  const std::vector<std::string> names = levelCollectionNames();
  for (std::size_t size = 0; size < 3; ++size) {
    const int n = static_cast<int>(size) + 4;
    int previous = 0;
    for (std::size_t pack = 0; pack < 6; ++pack) {
      const std::string& name = names[size * 6 + pack];
      const std::string text = shipped(name);
      const std::vector<std::string_view> lines = textLines(text);
      ASSERT_GE(lines.size(), 10u) << name;
      const std::size_t last = ((lines.size() + 1) / 5 - 1) * 5;  // the text's last empty line is not a line
      for (std::size_t at : {std::size_t{0}, last}) {
        const int fewest = knownFewestSlides(rateSlides(lines[at + 1], Grid::square(n)),
                                             parseLevelHeader(lines[at]).moves);
        EXPECT_GE(fewest, previous) << name << " line " << at + 1;
        previous = fewest;
      }
    }
  }
}

TEST(RoadShipped, RawResourcesHoldRoadsTheConvertersAccept) {
  struct Case {
    std::string name;
    int n;
    std::size_t minLines;
    // Both ends are included. They follow the generator's bounds, (n - 2) * (n - 2) + 3 to n * n -
    // 7 cells: 7 to 9 for 4x4, 12 to 18 for 5x5 and 19 to 29 for 6x6.
    int minRoad, maxRoad;
  };
  std::vector<Case> cases{{"RawLevels_5x5_S0", 5, 10000, 12, 18}, {"PipeLineRawLevels", 4, 100, 7, 9}};
  for (int s = 0; s < 36; ++s) cases.push_back({"RawLevels_6x6_S" + std::to_string(s), 6, 10000, 19, 29});
  for (const Case& c : cases) {
    const std::string text = shipped(c.name);
    const std::vector<std::string_view> lines = textLines(text);
    EXPECT_GE(lines.size(), c.minLines) << c.name;
    // Files are extended by appending, so a missing last line break would join two roads into one
    // line.
    EXPECT_TRUE(text.ends_with("\n")) << c.name;
    for (std::string_view line : lines) {
      ASSERT_EQ(rawLineProblem(line, c.n), "") << c.name << ": " << line;
      const int road = roadLength(line);
      ASSERT_TRUE(road >= c.minRoad && road <= c.maxRoad) << c.name << ": " << line;
    }
  }
}

TEST(RoadShipped, ScanFindsEveryCollectionLongEnough) {
  std::vector<std::string> log;
  ScanRecordsRun scan(
      [](const std::string& name) -> std::optional<std::string> {
        std::string text = shipped(name);
        // An empty text is passed on as a missing collection, so it shows up among the problems.
        if (text.empty()) return std::nullopt;
        return text;
      },
      RunSinks{"", [&log](const std::string& line) { log.push_back(line); }});
  EXPECT_EQ(runToEnd(scan), StepResult::Done);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(scan.report().problems.empty()) << scan.report().problems.front();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Done!!"), 18);
}

}  // namespace
}  // namespace tw::road
