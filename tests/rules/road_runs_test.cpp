// Whole road runs with their appends and log lines, and the Practice ... Extreme collections made from
// batch records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "rules/road_batch.h"
#include "rules/road_runs.h"
#include "rules/road_collections.h"
#include "rules/road_raw_paths.h"
#include "rules/road_records.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace tw::road {
namespace {

struct Recorded {
  std::vector<std::string> log;
  std::vector<std::pair<int, int>> progress;
  RunSinks sinks(const std::string& dir) {
    return {dir, [this](const std::string& line) { log.push_back(line); },
            [this](int done, int total) { progress.emplace_back(done, total); }};
  }
};

TEST(RoadRuns, GeneratorAppendsEachStartCellsFileAndLogsAsItGoes) {
  test::TempDir dir;
  Recorded rec;
  const RunReport first = generateRawRun(4, rec.sinks(dir.path()), 3);
  ASSERT_EQ(first.error, "");
  EXPECT_EQ(first.written, 48);
  ASSERT_EQ(rec.log.size(), 17u);
  EXPECT_EQ(rec.log[0], "Start Point:0,data=A###############");
  EXPECT_EQ(rec.log.back(), "Done");
  EXPECT_EQ(rec.progress.back(), std::make_pair(16, 16));
  const std::string s5 = test::readText(dir.file("RawLevels_4x4_S5.txt"));
  EXPECT_EQ(s5, rawPathsFrom(4, 5, 3));
  generateRawRun(4, rec.sinks(dir.path()), 3);
  EXPECT_EQ(test::readText(dir.file("RawLevels_4x4_S5.txt")), s5 + s5);
}

TEST(RoadRuns, PipelineTakesOneRoadOfEachStartCellInTurn) {
  test::TempDir dir;
  Recorded rec;
  ASSERT_EQ(pipelineRawRun(4, rec.sinks(dir.path()), 2).error, "");
  const std::string pipeline = test::readText(dir.file("PipeLineRawLevels.txt"));
  const std::vector<std::string_view> lines = resourceLines(pipeline);
  ASSERT_EQ(lines.size(), 32u);
  for (int j = 0; j < 16; ++j) {
    const std::string text = rawPathsFrom(4, j, 2);
    const std::vector<std::string_view> own = resourceLines(text);
    EXPECT_EQ(lines[j], own[0]) << j;
    EXPECT_EQ(lines[16 + j], own[1]) << j;
  }
  EXPECT_EQ(rec.log.back(), "Done");
}

TEST(RoadRuns, AFailedAppendNamesTheFileAndStopsTheRun) {
  test::TempDir dir;
  fs::create_directories(dir.path() + "/RawLevels_4x4_S2.txt");  // a folder where a file should go
  Recorded rec;
  const RunReport report = generateRawRun(4, rec.sinks(dir.path()), 3);
  EXPECT_NE(report.error.find("RawLevels_4x4_S2.txt"), std::string::npos) << report.error;
  EXPECT_EQ(report.files.size(), 2u);
  EXPECT_EQ(rec.log.back(), "Start Point:2,data=##A#############") << "no Done after a failure";
  const RunReport missing = generateRawRun(4, rec.sinks(dir.path() + "/no/such/folder"), 3);
  EXPECT_NE(missing.error.find("RawLevels_4x4_S0.txt"), std::string::npos) << missing.error;
}

TEST(RoadRuns, ConverterErrorsWriteAndLogNothing) {
  test::TempDir dir;
  Recorded rec;
  Convert6x6Options options;
  options.resources = {0, 1};
  const ResourceLoader none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(convert6x6Run(none, options, rec.sinks(dir.path())).error, "raw resource RawLevels_6x6_S0 is missing");
  Random random(1);
  EXPECT_EQ(convert4x4Run(none, random, rec.sinks(dir.path())).error, "raw resource PipeLineRawLevels is missing");
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// A record of `moves` slides on a 4x4 board whose layout text is told apart by `variant`.
LevelRecord recordWithMoves(int moves, int variant) {
  LevelRecord r;
  r.moves = moves;
  r.layout = std::string(16, 'B');
  for (int c = 0; c < 4; ++c, variant /= 8) r.layout[c] = "BHVWXYZ#"[variant % 8];
  return r;
}

TEST(RoadCollections, SixBandsFromFewestToMostMovesNumberedFromOne) {
  std::vector<LevelRecord> records;
  // 7 records a move count from 1 to 60, given in falling order, and one layout given twice.
  for (int moves = 60; moves >= 1; --moves)
    for (int k = 0; k < 7; ++k) records.push_back(recordWithMoves(moves, moves * 7 + k));
  records.push_back(records.back());
  const CollectionSet set = makeCollections(4, records, 20);
  ASSERT_EQ(set.error, "");
  std::reverse(records.begin(), records.end());
  EXPECT_EQ(makeCollections(4, records, 20).texts, set.texts) << "the order of the input does not matter";
  ASSERT_EQ(set.names, collectionNamesFor(4));
  EXPECT_EQ(set.names.front(), "Levels_4x4_Practice");
  EXPECT_EQ(set.names.back(), "Levels_4x4_Extreme");
  for (std::size_t pack = 1; pack < 6; ++pack) EXPECT_GT(set.meanMoves[pack], set.meanMoves[pack - 1]) << pack;
  std::set<std::string> layouts;
  for (const std::string& text : set.texts) {
    const std::vector<std::string_view> lines = resourceLines(text);
    ASSERT_EQ(lines.size(), 100u);
    int previousMoves = 0;
    for (std::size_t at = 0; at < lines.size(); at += 5) {
      const LevelHeader h = parseLevelHeader(lines[at]);
      EXPECT_EQ(h.number, static_cast<int>(at / 5) + 1);
      EXPECT_GE(h.moves, previousMoves) << "fewest moves first within a pack";
      previousMoves = h.moves;
      EXPECT_TRUE(layouts.insert(std::string(lines[at + 1])).second) << "a level shipped twice: " << lines[at + 1];
      EXPECT_EQ(lines[at + 4], "");
    }
  }
}

TEST(RoadCollections, TooFewDifferentRecordsOrAnotherSizeIsAnError) {
  const std::vector<LevelRecord> records(30, recordWithMoves(3, 0));
  EXPECT_EQ(makeCollections(4, records, 2).error, "1 different 4x4 records, fewer than the 12 needed for 2 a pack");
  EXPECT_NE(makeCollections(7, records, 2).error, "");
}

TEST(RoadCollections, BatchRecordsAreReadBackAndBadOnesNamed) {
  Random random(3);
  LevelResult level = convertLevel("ABCD###EIHGFJ###", convert4x4Rules(), random);
  ASSERT_EQ(level.verdict, LevelVerdict::Kept);
  level.record.number = 9;
  const std::string good = batchRecordText(level.record);
  LevelRecord broken = level.record;
  broken.moves += 1;  // the header no longer matches the solution
  const BatchRecords read = readBatchRecords("f.txt", good + batchRecordText(broken) + good.substr(0, 30));
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(batchRecordText(read.records[0]), good);
  ASSERT_EQ(read.problems.size(), 2u);
  EXPECT_TRUE(read.problems[0].starts_with("f.txt line 7: header says Move:")) << read.problems[0];
  EXPECT_EQ(read.problems[1], "f.txt line 13: the last record does not have six lines");
}

}  // namespace
}  // namespace tw::road
