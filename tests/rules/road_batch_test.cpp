// The batch converters: records that pass the record check, the same output for one seed whatever the
// threads, empty cells by holes, skipped lines and levels, and the errors that stop a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "oracles/literal_batch.h"
#include "oracles/run_capture.h"
#include "rules/road_batch.h"
#include "rules/road_convert.h"
#include "rules/road_raw_paths.h"
#include "rules/road_records.h"
#include "rules/road_runs.h"
#include "rules/road_shuffle.h"
#include "rules/text_lines.h"

namespace tw::road {
namespace {

using test::CapturedRun;

// The first `count` roads of every `stride`th road from a start cell.
std::string someRoads(int n, int start, int count, int stride = 97) {
  // The generator's text has fixed-width lines, n * n cells and a newline, so road k * stride
  // starts at a plain multiple. On 6x6 a line is 37 bytes, and k = 2 with stride 97 starts at byte
  // 7178. The loop also ends where the text does, so fewer than `count` roads can come back.
  const std::string all = rawPathsFrom(n, start);
  const std::size_t line = n * n + 1;
  std::string out;
  for (int k = 0; k < count && static_cast<std::size_t>(k * stride) * line < all.size(); ++k)
    out += all.substr(k * stride * line, line);
  return out;
}

// The loader owns its map, so a test may edit its own resources afterwards without affecting a
// loader already made. An unknown name gives nullopt, which keeps a missing resource distinct from
// an empty one.
ResourceLoader loaderOf(std::map<std::string, std::string> resources) {
  return [resources = std::move(resources)](const std::string& name) -> std::optional<std::string> {
    auto it = resources.find(name);
    if (it == resources.end()) return std::nullopt;
    return it->second;
  };
}

// Every record of a batch file, checked; returns the records' header numbers.
std::vector<int> checkBatchFile(const std::string& text, int maxFixed, int emptyCells = 0) {
  // The lines are views into `text`, which must outlive them.
  const std::vector<std::string_view> lines = textLines(text);
  EXPECT_EQ(lines.size() % 6, 0u);
  std::vector<int> numbers;
  // A record takes six lines: header, layout, a third line, solution, the raw road it came from,
  // and an empty line. The bound skips an incomplete last record, which the size check above has
  // already reported.
  for (std::size_t at = 0; at + 6 <= lines.size(); at += 6) {
    const RecordCheck check = checkRecord(lines[at], lines[at + 1], lines[at + 2], lines[at + 3]);
    EXPECT_EQ(check.error, "") << lines[at + 4];
    EXPECT_LE(check.fixed, maxFixed) << lines[at + 4];
    // Zero means the caller does not expect one fixed number of empty cells, as on 6x6 where the
    // number depends on the road.
    if (emptyCells) {
      EXPECT_EQ(check.emptyCells, emptyCells) << lines[at + 4];
    }
    // The side is recovered from the length of the raw line, 36 characters giving 6.
    EXPECT_EQ(rawLineProblem(lines[at + 4], static_cast<int>(std::sqrt(lines[at + 4].size()))), "");
    EXPECT_EQ(lines[at + 5], "");
    numbers.push_back(parseLevelHeader(lines[at]).number);
  }
  return numbers;
}

// The start cells in `options.resources` must match the names in `raw`, or the run fails on a
// missing resource. Tests edit either member and call run() again, which builds a new converter
// from their current values.
struct SixBySix : ::testing::Test {
  std::map<std::string, std::string> raw{{"RawLevels_6x6_S0", someRoads(6, 0, 60)},
                                         {"RawLevels_6x6_S14", someRoads(6, 14, 60)},
                                         {"RawLevels_6x6_S35", someRoads(6, 35, 60)}};
  Convert6x6Options options = [] {
    Convert6x6Options o;
    o.seed = 7;
    o.resources = {0, 14, 35};
    return o;
  }();
  CapturedRun run() const {
    return test::captureRun(
        [&](const RunSinks& sinks) { return std::make_unique<Convert6x6Run>(loaderOf(raw), options, sinks); });
  }
};

CapturedRun run4x4(const std::string& pipeline, std::uint64_t seed = 5) {
  return test::captureRun([&](const RunSinks& sinks) {
    std::map<std::string, std::string> resources;
    // An empty text leaves the resource out altogether, which is how the missing-resource error is
    // reached.
    if (!pipeline.empty()) resources["PipeLineRawLevels"] = pipeline;
    return std::make_unique<Convert4x4Run>(loaderOf(resources), seed, sinks);
  });
}

// Numbering restarts at 1 in each file and has no gaps, because a discarded level uses up no
// number. The 4x4 converter differs: it numbers by input line.
TEST_F(SixBySix, WritesCheckedRecordsNumberedFromOnePerResource) {
  const CapturedRun out = run();
  ASSERT_EQ(out.state, StepResult::Done) << out.report.error;
  ASSERT_EQ(out.files.size(), 3u);
  EXPECT_EQ(out.files[0].first, "Levels_6x6_S0.txt");
  EXPECT_EQ(out.files[2].first, "Levels_6x6_S35.txt");
  int records = 0;
  for (const auto& [name, text] : out.files) {
    const std::vector<int> numbers = checkBatchFile(text, 5);
    for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], static_cast<int>(k) + 1);
    EXPECT_GT(numbers.size(), 0u);
    records += static_cast<int>(numbers.size());
  }
  EXPECT_EQ(out.report.written, records);
  EXPECT_EQ(out.log, std::vector<std::string>{"Done!!"});
  EXPECT_TRUE(out.report.problems.empty());
}

// Each resource has its own random stream derived from the seed and its start cell, so the split
// of work over threads cannot change a file. The last run, with another seed, shows that the seed
// does matter.
TEST_F(SixBySix, SameSeedSameFilesOnAnyNumberOfThreads) {
  const CapturedRun one = run();
  options.threads = 2;
  const CapturedRun two = run();
  // The load, two steps of two and one resources, and "Done!!".
  const std::vector<std::pair<int, int>> progress = {{0, 3}, {2, 3}, {3, 3}, {3, 3}};
  EXPECT_EQ(two.progress, progress);
  EXPECT_EQ(one.files, two.files);
  options.seed = 8;
  EXPECT_NE(run().files[0].second, one.files[0].second);
}

// Resource 0 is present, yet no file is written for it: a missing resource has to be noticed
// before any output starts. The error is the only log line, without "Done!!".
TEST_F(SixBySix, MissingResourceStopsTheRunBeforeAnythingIsWritten) {
  options.resources = {0, 3};
  const CapturedRun out = run();
  EXPECT_EQ(out.state, StepResult::Failed);
  EXPECT_EQ(out.report.error, "raw resource RawLevels_6x6_S3 is missing");
  EXPECT_TRUE(out.files.empty());
  EXPECT_EQ(out.log, std::vector<std::string>{out.report.error});
}

TEST_F(SixBySix, BadLinesAndLevelsWithoutASlideAreSkippedWithALogLine) {
  const std::string good = someRoads(6, 14, 20);
  raw["RawLevels_6x6_S0"] = good.substr(0, 37) + "ABC\n" + std::string(35, '#') + "~\n\n" + "AB" +
                            std::string(34, '#') + "\n" + good.substr(37) + "\n";  // an empty line 25
  options.resources = {0};
  const CapturedRun out = run();
  const std::vector<std::string> expected = {
      "RawLevels_6x6_S0 line 2: 3 characters, not 36; skipped",
      "RawLevels_6x6_S0 line 3: character '~' at position 35 is not '#' or a road letter; skipped",
      "RawLevels_6x6_S0 line 4: 0 characters, not 36; skipped",
      "RawLevels_6x6_S0 line 5: no slide can be made; skipped",
      "RawLevels_6x6_S0 line 25: 0 characters, not 36; skipped",
  };
  EXPECT_EQ(out.report.problems, expected);
  std::vector<std::string> log = expected;
  log.push_back("Done!!");
  EXPECT_EQ(out.log, log);
  // The good roads are still converted, on the same random stream as without the bad lines.
  raw["RawLevels_6x6_S0"] = good;
  // Equal files mean that skipped lines neither draw random numbers nor use up level numbers.
  EXPECT_EQ(out.files.at(0).second, run().files.at(0).second);
}

TEST(RoadBatch, EmptyCellsFollowTheHolesOfTheRoad) {
  // 29, 34 and 21 road cells on 6x6: 7, 2 and 15 holes.
  auto snake = [](int length) {
    std::string raw(36, '#');
    for (int k = 0; k < length; ++k) raw[(k / 6) * 6 + ((k / 6) % 2 ? 5 - k % 6 : k % 6)] = static_cast<char>('A' + k);
    return raw;
  };
  // Pairs of road length and expected empty cells. A full road of 36 has no hole, yet a puzzle
  // needs an empty cell, so one road cell is given up and the recorded length is 35.
  const std::pair<int, int> cases[] = {{29, 2}, {34, 1}, {21, 4}, {36, 1}};
  for (const auto& [length, empties] : cases) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      Random random(seed);
      const LevelResult level = convertLevel(snake(length), convert6x6Rules(), random);
      // A level discarded for too many fixed tiles is accepted here, since its record is filled in
      // all the same.
      ASSERT_NE(level.verdict, LevelVerdict::NoSlide) << length;
      EXPECT_EQ(std::count(level.record.layout.begin(), level.record.layout.end(), '#'), empties) << length;
      EXPECT_EQ(level.record.length, std::min(length, 35));
    }
  }
}

TEST(RoadBatch, TooManyUntouchedTilesDiscardTheLevel) {
  // A long road with one hole: the shuffle touches few of its 34 two-port tiles.
  std::string raw(36, '#');
  for (int k = 0; k < 35; ++k) raw[(k / 6) * 6 + ((k / 6) % 2 ? 5 - k % 6 : k % 6)] = static_cast<char>('A' + k);
  // The seed is pinned because the number of untouched tiles depends on the shuffle.
  Random random(1);
  const LevelResult level = convertLevel(raw, convert6x6Rules(), random);
  EXPECT_EQ(level.verdict, LevelVerdict::TooManyFixed);
  EXPECT_GT(level.record.fixed, 5);
}

// A 4x4 raw resource of `count` roads drawn from the generator's files.
std::string fourByFour(int count) {
  std::string all;
  // Up to ten roads from each of the 16 start cells give at most 160 lines, so `count` must not
  // exceed that. A 4x4 line is 17 bytes with its newline, so the cut below falls between roads.
  for (int start = 0; start < 16; ++start) all += someRoads(4, start, 10, 7);
  EXPECT_GE(all.size(), static_cast<std::size_t>(count) * 17);
  return all.substr(0, static_cast<std::size_t>(count) * 17);
}

// Of 130 lines only 100 are read, giving 100 "Level" log lines plus "Done!!". Records keep their
// line's number, so the numbers rise with gaps and end at 100 or below.
TEST(RoadBatch, FourByFourReadsTheFirstHundredLinesAndNumbersByLine) {
  const CapturedRun out = run4x4(fourByFour(130));
  ASSERT_EQ(out.state, StepResult::Done) << out.report.error;
  ASSERT_EQ(out.log.size(), 101u);
  EXPECT_EQ(out.log.front(), "Level 1");
  EXPECT_EQ(out.log[99], "Level 100");
  EXPECT_EQ(out.log.back(), "Done!!");
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_EQ(out.files[0].first, "AutoGenSliderPuzzles_1Blank_ChangeFixed.txt");
  const std::vector<int> numbers = checkBatchFile(out.files[0].second, 2, 1);
  ASSERT_FALSE(numbers.empty());
  EXPECT_LT(static_cast<int>(numbers.size()), 100) << "some levels are discarded and leave gaps";
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_LE(numbers.back(), 100);
  const std::vector<std::string_view> lines = textLines(out.files[0].second);
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    // The header also states the move count, which must equal the number of moves in the solution
    // line.
    EXPECT_EQ(lines[at], "Level " + std::to_string(numbers[at / 6]) +
                             " (Move:" + std::to_string(parseSolution(lines[at + 3])->size()) + ")");
  }
}

TEST(RoadBatch, FourByFourFixesUntouchedBlanks) {
  const CapturedRun out = run4x4(fourByFour(100));
  const std::vector<std::string_view> lines = textLines(out.files.at(0).second);
  int fixedBlanks = 0;
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    const auto moves = parseSolution(lines[at + 3]);
    std::vector<bool> touched(16, false);
    // Both ends of a move count as touched, the cell a tile leaves and the cell it enters.
    for (const Move& m : *moves) touched[m.from] = touched[m.to] = true;
    for (int k = 0; k < 16; ++k) {
      const char code = lines[at + 1][k];
      if (code == 'B') {
        EXPECT_TRUE(touched[k]) << "an untouched blank is fixed: " << lines[at + 1];
      }
      fixedBlanks += code == 'b';
    }
  }
  // Without at least one 'b' the test could pass on boards that had no untouched blank.
  EXPECT_GT(fixedBlanks, 0);
}

TEST(RoadBatch, FourByFourErrorsNameTheResourceAndWriteNothing) {
  std::string gap = fourByFour(100);
  // Only the 16 cells go and the newline stays, so the text still has 100 lines. An empty line
  // stops this converter, while the 6x6 one skips it.
  gap.replace(49 * 17, 16, "");  // line 50 emptied
  const std::pair<std::string, std::string> cases[] = {
      {"", "raw resource PipeLineRawLevels is missing"},
      {fourByFour(99), "PipeLineRawLevels has 99 lines; the 4x4 converter needs 100"},
      {gap, "PipeLineRawLevels line 50 is empty; the 4x4 converter needs 100 raw paths"},
  };
  for (const auto& [text, error] : cases) {
    const CapturedRun out = run4x4(text);
    EXPECT_EQ(out.state, StepResult::Failed) << error;
    EXPECT_EQ(out.report.error, error);
    EXPECT_TRUE(out.files.empty()) << error;
    EXPECT_EQ(out.log, std::vector<std::string>{error}) << "the error alone is logged";
  }
}

TEST(RoadBatch, FourByFourSkipsBadLinesWithALogLine) {
  std::string text = fourByFour(100);
  // The replacement is 16 characters long, so the other lines stay in place. A 4x4 road has at
  // most 16 letters, A to P, which makes 'Q' the first one out of range.
  text.replace(2 * 17, 16, "ABCD###EIHGFJ##Q");
  const CapturedRun out = run4x4(text);
  ASSERT_EQ(out.state, StepResult::Done) << out.report.error;
  EXPECT_EQ(out.report.problems,
            std::vector<std::string>{"PipeLineRawLevels line 3: character 'Q' at position 15 is not '#' or a road "
                                     "letter; skipped"});
  // Index 3 places the problem after "Level 1" to "Level 3": the level line is logged before its
  // text is checked.
  EXPECT_EQ(out.log[3], out.report.problems[0]);
}

// The whole converter run at every board side the tool takes, against the plain-list converter fed the same
// raw paths from the same per-resource streams: the same records, numbered alike, in the same files.
TEST(RoadBatch, LiteralConverterAgreesWithTheRunAtEverySide) {
  for (int n = 3; n <= 8; ++n) {
    SCOPED_TRACE("dimension " + std::to_string(n));
    std::map<std::string, std::string> raw;
    Convert6x6Options options;
    options.dimension = n;
    options.seed = 2026;
    options.threads = 2;
    // 3x3 boards have no raw path generator (no road is both long and short enough): a hand-made resource.
    const std::vector<int> resources = n == 3 ? std::vector<int>{0} : std::vector<int>{0, n * n / 2, n * n - 1};
    for (int s : resources)
      raw[rawResourceName(n, s)] = n == 3 ? "ABCFED###\nABC#ED###\nA##B##CDE\nEDAFCBGHI\n" : someRoads(n, s, 12, 7);
    options.resources = resources;
    const CapturedRun run = test::captureRun(
        [&](const RunSinks& sinks) { return std::make_unique<Convert6x6Run>(loaderOf(raw), options, sinks); });
    ASSERT_EQ(run.state, StepResult::Done) << run.report.error;
    int slides = 0;
    for (int s : resources) {
      // Two streams with the same start, one for each converter. They run on across the whole
      // resource, so a converter that draws once too often on one road also differs on later ones.
      Random literal = resourceRandom(options.seed, s), fast = resourceRandom(options.seed, s);
      std::string expected;
      int number = 0;
      for (std::string_view line : textLines(raw[rawResourceName(n, s)])) {
        // Bad lines are ruled out here because the expected text has no step for skipping them.
        ASSERT_EQ(rawLineProblem(line, n), "") << line;
        LevelResult level = literalConvertLevel(line, convert6x6Rules(n), literal);
        // Discarded levels too: the fast converter's verdict and record match slide for slide.
        const LevelResult same = convertLevel(line, convert6x6Rules(n), fast);
        EXPECT_EQ(same.verdict, level.verdict) << line;
        EXPECT_EQ(batchRecordText(same.record), batchRecordText(level.record)) << line;
        slides += level.record.moves;
        // Numbers are given only to kept levels, and after the comparison above, so both records
        // are compared before either is numbered.
        if (level.verdict != LevelVerdict::Kept) continue;
        level.record.number = ++number;
        expected += batchRecordText(level.record);
      }
      EXPECT_EQ(run.text(levelFileName(n, s)), expected) << "resource " << s;
    }
    EXPECT_GT(slides, 0) << "the levels were shuffled, so there is something to compare";
  }
}

}  // namespace
}  // namespace tw::road
