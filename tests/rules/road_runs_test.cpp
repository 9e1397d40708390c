// Whole road runs with their appends and log lines, and the Practice ... Extreme collections made from
// batch records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "rules/road_batch.h"
#include "rules/road_runs.h"
#include "rules/road_collections.h"
#include "rules/road_raw_paths.h"
#include "rules/road_records.h"
#include "rules/text_lines.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace tw::road {
namespace {

// Runs a stepper to its end, keeping its log lines.
struct Recorded {
  std::vector<std::string> log;
  // The returned sinks hold a pointer to this object, so it must outlive the run that uses them
  // and stay where it is.
  RunSinks sinks(const std::string& dir) {
    return {dir, [this](const std::string& line) { log.push_back(line); }};
  }
  // For steppers whose constructor takes the sinks last; the other arguments are forwarded in
  // front of them.
  template <class Run, class... Args>
  RunReport run(const std::string& dir, Args&&... args) {
    Run stepper(std::forward<Args>(args)..., sinks(dir));
    runToEnd(stepper);
    return stepper.report();
  }
  // The raw path runs on an n x n board, `roads` a start cell.
  template <class Run>
  RunReport raw(const std::string& dir, int n, int roads) {
    // These constructors take the sinks before the road count, so run() above, which puts the
    // sinks last, does not fit them.
    Run stepper(n, sinks(dir), roads);
    runToEnd(stepper);
    return stepper.report();
  }
};

TEST(RoadRuns, GeneratorAppendsEachStartCellsFileAndLogsAsItGoes) {
  test::TempDir dir;
  Recorded rec;
  // A 4x4 board has 16 start cells, so the run takes 16 working steps, and three roads each make
  // 48 in all.
  RawPathsRun run(4, rec.sinks(dir.path()), 3);
  // One start cell a step, its line logged and its file written before the next.
  ASSERT_EQ(run.step(), StepResult::Working);
  EXPECT_EQ(rec.log, std::vector<std::string>{"Start Point:0,data=A###############"});
  EXPECT_EQ(test::readText(dir.file("RawLevels_4x4_S0.txt")), rawPathsFrom(4, 0, 3));
  EXPECT_FALSE(fs::exists(dir.path() + "/RawLevels_4x4_S1.txt"));
  EXPECT_EQ(run.fileLines(), 3);
  EXPECT_EQ(run.done(), 1);
  EXPECT_EQ(run.total(), 16);
  EXPECT_EQ(runToEnd(run), StepResult::Done);
  EXPECT_EQ(run.report().error, "");
  EXPECT_EQ(run.report().written, 48);
  EXPECT_EQ(run.report().files.size(), 16u);
  EXPECT_EQ(run.report().files[15], "RawLevels_4x4_S15.txt");
  // Sixteen start lines and the closing "Done".
  ASSERT_EQ(rec.log.size(), 17u);
  EXPECT_EQ(rec.log[1], "Start Point:1,data=#A##############");
  EXPECT_EQ(rec.log.back(), "Done");
  EXPECT_EQ(run.step(), StepResult::Done) << "a finished run does nothing more";
  EXPECT_EQ(rec.log.size(), 17u);
  const std::string s5 = test::readText(dir.file("RawLevels_4x4_S5.txt"));
  EXPECT_EQ(s5, rawPathsFrom(4, 5, 3));
  // A second run into the same folder adds to the files already there and does not replace them,
  // so the text is found twice.
  rec.raw<RawPathsRun>(dir.path(), 4, 3);
  EXPECT_EQ(test::readText(dir.file("RawLevels_4x4_S5.txt")), s5 + s5);
  EXPECT_EQ(rawPathsFrom(6, 0, 0), "");
}

TEST(RoadRuns, PipelineTakesOneRoadOfEachStartCellInTurn) {
  test::TempDir dir;
  Recorded rec;
  ASSERT_EQ(rec.raw<PipelineRawRun>(dir.path(), 4, 2).error, "");
  const std::string pipeline = test::readText(dir.file("PipeLineRawLevels.txt"));
  // The lines are views into the text, so the text needs a variable of its own that lives as long
  // as they are used; the same goes for `text` in the loop.
  const std::vector<std::string_view> lines = textLines(pipeline);
  ASSERT_EQ(lines.size(), 32u);
  for (int j = 0; j < 16; ++j) {
    const std::string text = rawPathsFrom(4, j, 2);
    const std::vector<std::string_view> own = textLines(text);
    EXPECT_EQ(lines[j], own[0]) << j;
    EXPECT_EQ(lines[16 + j], own[1]) << j;
  }
  EXPECT_EQ(rec.log.back(), "Done");
}

// A write that fails stops every kind of run at once: its line names the file and what was already appended,
// it is the last line logged, and no "Done" follows.
TEST(RoadRuns, AFailedAppendIsLoggedNamesWhatWasWrittenAndStopsTheRun) {
  test::TempDir dir;
  fs::create_directories(dir.path() + "/RawLevels_4x4_S2.txt");  // a folder where a file should go
  Recorded rec;
  const RunReport report = rec.raw<RawPathsRun>(dir.path(), 4, 3);
  EXPECT_NE(report.error.find("RawLevels_4x4_S2.txt"), std::string::npos) << report.error;
  // The test pins the file name and the ending of the message, and leaves the words between them
  // open.
  EXPECT_TRUE(report.error.ends_with("; already appended to RawLevels_4x4_S0.txt, RawLevels_4x4_S1.txt"))
      << report.error;
  EXPECT_EQ(report.files.size(), 2u);
  // Two files of three roads landed before the blocked one, so 6 are counted, not 9.
  EXPECT_EQ(report.written, 6) << "only what landed is counted";
  // The start line is logged before its file is written, so cell 2 has its line although its
  // append fails.
  const std::vector<std::string> expected = {"Start Point:0,data=A###############",
                                             "Start Point:1,data=#A##############",
                                             "Start Point:2,data=##A#############", report.error};
  EXPECT_EQ(rec.log, expected);
  EXPECT_FALSE(fs::exists(dir.path() + "/RawLevels_4x4_S3.txt"));

  rec.log.clear();
  // The run does not create a missing folder, so the very first append fails and there are no
  // earlier files to name.
  const RunReport missing = rec.raw<RawPathsRun>(dir.path() + "/no/such/folder", 4, 3);
  EXPECT_NE(missing.error.find("RawLevels_4x4_S0.txt"), std::string::npos) << missing.error;
  EXPECT_TRUE(missing.error.ends_with("; no file was appended to")) << missing.error;
  EXPECT_EQ(rec.log.back(), missing.error);

  // The converters stop the same way, after the files before the failing one.
  std::map<std::string, std::string> raw;
  // Raw texts for three start cells are held in memory, so the converter needs no resource files.
  for (int s : {0, 1, 2}) raw[rawResourceName(4, s)] = rawPathsFrom(4, s, 30);
  // Captures the map by reference, so `raw` must live as long as the loader is used.
  const ResourceLoader load = [&raw](const std::string& name) -> std::optional<std::string> {
    const auto found = raw.find(name);
    if (found == raw.end()) return std::nullopt;
    return found->second;
  };
  Convert6x6Options options;
  // The converter takes its board size from the options, so 4x4 boards can go through it as well.
  options.dimension = 4;
  options.resources = {0, 1, 2};
  options.seed = 3;
  // A folder in the place of the second output file: S0 is written, S1 fails and S2 must never be
  // reached.
  fs::create_directories(dir.path() + "/Levels_4x4_S1.txt");
  rec.log.clear();
  const RunReport converted = rec.run<Convert6x6Run>(dir.path(), load, options);
  EXPECT_NE(converted.error.find("Levels_4x4_S1.txt"), std::string::npos) << converted.error;
  EXPECT_TRUE(converted.error.ends_with("; already appended to Levels_4x4_S0.txt")) << converted.error;
  EXPECT_EQ(rec.log.back(), converted.error);
  EXPECT_FALSE(fs::exists(dir.path() + "/Levels_4x4_S2.txt"));
  EXPECT_TRUE(std::find(rec.log.begin(), rec.log.end(), "Done!!") == rec.log.end());
}

TEST(RoadRuns, ConverterErrorsWriteNothingAndLogOnlyTheError) {
  test::TempDir dir;
  Recorded rec;
  Convert6x6Options options;
  options.resources = {0, 1};
  const ResourceLoader none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  // The options leave the dimension alone, and the message shows that it is then 6. The first
  // resource listed is the one named.
  EXPECT_EQ(rec.run<Convert6x6Run>(dir.path(), none, options).error, "raw resource RawLevels_6x6_S0 is missing");
  EXPECT_EQ(rec.run<Convert4x4Run>(dir.path(), none, std::uint64_t{1}).error,
            "raw resource PipeLineRawLevels is missing");
  // Both runs share one recorder, so two lines in all means that each logged its error and nothing
  // else.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"raw resource RawLevels_6x6_S0 is missing",
                                               "raw resource PipeLineRawLevels is missing"}));
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(RoadRuns, ScanGoesOnPastAMissingCollectionAndCountsTheOthers) {
  Recorded rec;
  // Eighty records of 16 fixed blanks each: nothing to report but "Done!!".
  std::string collection;
  // Each record is five lines: a header, the layout and three empty lines. Eighty of them make 400
  // lines, enough for the scan to reach level 80. The same text serves the 5x5 and 6x6 names too,
  // and its 16-cell layouts are not reported there.
  for (int r = 0; r < 80; ++r) collection += "Level\n" + std::string(16, 'b') + "\n\n\n\n";
  const ResourceLoader load = [&collection](const std::string& name) -> std::optional<std::string> {
    if (name == "Levels_6x6_Easy") return std::nullopt;
    return collection;
  };
  ScanRecordsRun scan(load, rec.sinks(""));
  EXPECT_EQ(scan.total(), 18);
  EXPECT_EQ(runToEnd(scan), StepResult::Done);
  EXPECT_EQ(scan.report().problems, std::vector<std::string>{"Levels_6x6_Easy is missing"});
  EXPECT_EQ(scan.report().written, 17);
  EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "Done!!"), 17);
  // Fourteen collections come first, six of 4x4, six of 5x5 and two of 6x6. Each logs one
  // "Done!!", so the missing one is at index 14.
  EXPECT_EQ(rec.log[14], "Levels_6x6_Easy is missing") << "in the scan's order, where the collection would be";
}

// A record of `moves` slides on a 4x4 board whose layout text is told apart by `variant`.
LevelRecord recordWithMoves(int moves, int variant) {
  LevelRecord r;
  r.moves = moves;
  r.layout = std::string(16, 'B');
  // Writes `variant` in base 8 into the first four cells, lowest digit first. For example 426 = 2
  // + 5 * 8 + 6 * 64 gives V, Y, Z, B. Variants below 8^4 = 4096 therefore give different layouts.
  for (int c = 0; c < 4; ++c, variant /= 8) r.layout[c] = "BHVWXYZ#"[variant % 8];
  return r;
}

TEST(RoadCollections, SixBandsFromFewestToMostMovesNumberedFromOne) {
  std::vector<LevelRecord> records;
  // 7 records a move count from 1 to 60, given in falling order, and one layout given twice.
  for (int moves = 60; moves >= 1; --moves)
    for (int k = 0; k < 7; ++k) records.push_back(recordWithMoves(moves, moves * 7 + k));
  // The repeated layout must be dropped; the set of layouts below would show it if it were used
  // twice.
  records.push_back(records.back());
  // Twenty records a pack take 120 of the 420, so the packs have to be chosen from the whole range
  // of move counts.
  const CollectionSet set = makeCollections(4, records, 20);
  ASSERT_EQ(set.error, "");
  std::reverse(records.begin(), records.end());
  EXPECT_EQ(makeCollections(4, records, 20).texts, set.texts) << "the order of the input does not matter";
  ASSERT_EQ(set.names, collectionNamesFor(4));
  EXPECT_EQ(set.names.front(), "Levels_4x4_Practice");
  EXPECT_EQ(set.names.back(), "Levels_4x4_Extreme");
  for (std::size_t pack = 1; pack < 6; ++pack) EXPECT_GT(set.meanMoves[pack], set.meanMoves[pack - 1]) << pack;
  // Declared outside the loop over the packs, so a layout used in two different packs is caught as
  // well as one repeated within a pack.
  std::set<std::string> layouts;
  for (const std::string& text : set.texts) {
    const std::vector<std::string_view> lines = textLines(text);
    ASSERT_EQ(lines.size(), 100u);
    // Starts again at 0 for each pack, since the order by moves is checked within a pack; the rise
    // between packs is checked by their means above.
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
  // Thirty copies of one layout count as one different record, while six packs of two need 12.
  const std::vector<LevelRecord> records(30, recordWithMoves(3, 0));
  EXPECT_EQ(makeCollections(4, records, 2).error,
            "1 different 4x4 records fair to play, fewer than the 12 needed for 2 a pack");
  EXPECT_NE(makeCollections(7, records, 2).error, "");
}

TEST(RoadCollections, BatchRecordsAreReadBackAndBadOnesNamed) {
  // A fixed seed gives the same shuffle in each run.
  Random random(3);
  LevelResult level = convertLevel("ABCD###EIHGFJ###", convert4x4Rules(), random);
  // The rest of the test needs a record that passes the check, so it stops here if the level was
  // not kept.
  ASSERT_EQ(level.verdict, LevelVerdict::Kept);
  level.record.number = 9;
  const std::string good = batchRecordText(level.record);
  LevelRecord broken = level.record;
  broken.moves += 1;  // the header no longer matches the solution
  const BatchRecords read = readBatchRecords("f.txt", good + batchRecordText(broken) + good.substr(0, 30));
  // Just the good record comes back. A faulty one is left out here, whereas checkCollection still
  // counts it among its records.
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(batchRecordText(read.records[0]), good);
  ASSERT_EQ(read.problems.size(), 2u);
  // The move count depends on the shuffle, so the message is compared up to the number.
  EXPECT_TRUE(read.problems[0].starts_with("f.txt line 7: header says Move:")) << read.problems[0];
  EXPECT_EQ(read.problems[1], "f.txt line 13: the last record does not have six lines");
}

}  // namespace
}  // namespace tw::road
