// The batch converters: records that pass the record check, the same output for one seed whatever the
// threads, empty cells by holes, skipped lines and levels, and the errors that stop a run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "rules/road_batch.h"
#include "rules/road_convert.h"
#include "rules/road_raw_paths.h"
#include "rules/road_records.h"
#include "rules/road_shuffle.h"
#include "rules/text_lines.h"

namespace tw::road {
namespace {

// The first `count` roads of every `stride`th road from a start cell.
std::string someRoads(int n, int start, int count, int stride = 97) {
  const std::string all = rawPathsFrom(n, start);
  const std::size_t line = n * n + 1;
  std::string out;
  for (int k = 0; k < count && static_cast<std::size_t>(k * stride) * line < all.size(); ++k)
    out += all.substr(k * stride * line, line);
  return out;
}

ResourceLoader loaderOf(std::map<std::string, std::string> resources) {
  return [resources = std::move(resources)](const std::string& name) -> std::optional<std::string> {
    auto it = resources.find(name);
    if (it == resources.end()) return std::nullopt;
    return it->second;
  };
}

// Every record of a batch file, checked; returns the records' header numbers.
std::vector<int> checkBatchFile(const std::string& text, int maxFixed, int emptyCells = 0) {
  const std::vector<std::string_view> lines = textLines(text);
  EXPECT_EQ(lines.size() % 6, 0u);
  std::vector<int> numbers;
  for (std::size_t at = 0; at + 6 <= lines.size(); at += 6) {
    const RecordCheck check = checkRecord(lines[at], lines[at + 1], lines[at + 2], lines[at + 3]);
    EXPECT_EQ(check.error, "") << lines[at + 4];
    EXPECT_LE(check.fixed, maxFixed) << lines[at + 4];
    if (emptyCells) {
      EXPECT_EQ(check.emptyCells, emptyCells) << lines[at + 4];
    }
    EXPECT_EQ(rawLineProblem(lines[at + 4], static_cast<int>(std::sqrt(lines[at + 4].size()))), "");
    EXPECT_EQ(lines[at + 5], "");
    numbers.push_back(parseLevelHeader(lines[at]).number);
  }
  return numbers;
}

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
};

TEST_F(SixBySix, WritesCheckedRecordsNumberedFromOnePerResource) {
  const BatchOutput out = runConvert6x6(loaderOf(raw), options);
  ASSERT_EQ(out.error, "");
  ASSERT_EQ(out.files.size(), 3u);
  EXPECT_EQ(out.files[0].name, "Levels_6x6_S0.txt");
  EXPECT_EQ(out.files[2].name, "Levels_6x6_S35.txt");
  int records = 0;
  for (const FileAppend& file : out.files) {
    const std::vector<int> numbers = checkBatchFile(file.text, 5);
    for (std::size_t k = 0; k < numbers.size(); ++k) EXPECT_EQ(numbers[k], static_cast<int>(k) + 1);
    EXPECT_GT(numbers.size(), 0u);
    records += static_cast<int>(numbers.size());
  }
  EXPECT_EQ(out.levels, records);
  EXPECT_EQ(out.log, std::vector<std::string>{"Done!!"});
  EXPECT_TRUE(out.problems.empty());
}

TEST_F(SixBySix, SameSeedSameFilesOnAnyNumberOfThreads) {
  const BatchOutput one = runConvert6x6(loaderOf(raw), options);
  options.threads = 2;
  int reported = 0;
  options.progress = [&](int done, int total) {
    EXPECT_EQ(total, 3);
    EXPECT_GT(done, reported);
    reported = done;
  };
  const BatchOutput two = runConvert6x6(loaderOf(raw), options);
  EXPECT_EQ(reported, 3);
  options.progress = nullptr;
  ASSERT_EQ(one.files.size(), two.files.size());
  for (std::size_t i = 0; i < one.files.size(); ++i) EXPECT_EQ(one.files[i].text, two.files[i].text);
  options.seed = 8;
  EXPECT_NE(runConvert6x6(loaderOf(raw), options).files[0].text, one.files[0].text);
}

TEST_F(SixBySix, MissingResourceStopsTheRunBeforeAnythingIsWritten) {
  options.resources = {0, 3};
  const BatchOutput out = runConvert6x6(loaderOf(raw), options);
  EXPECT_EQ(out.error, "raw resource RawLevels_6x6_S3 is missing");
  EXPECT_TRUE(out.files.empty());
  EXPECT_TRUE(out.log.empty());
}

TEST_F(SixBySix, BadLinesAndLevelsWithoutASlideAreSkippedWithALogLine) {
  const std::string good = someRoads(6, 14, 20);
  raw["RawLevels_6x6_S0"] = good.substr(0, 37) + "ABC\n" + std::string(35, '#') + "~\n\n" +
                            "AB" + std::string(34, '#') + "\n" + good.substr(37) + "\n";  // an empty line 25
  options.resources = {0};
  const BatchOutput out = runConvert6x6(loaderOf(raw), options);
  const std::vector<std::string> expected = {
      "RawLevels_6x6_S0 line 2: 3 characters, not 36; skipped",
      "RawLevels_6x6_S0 line 3: character '~' at position 35 is not '#' or a road letter; skipped",
      "RawLevels_6x6_S0 line 4: 0 characters, not 36; skipped",
      "RawLevels_6x6_S0 line 5: no slide can be made; skipped",
      "RawLevels_6x6_S0 line 25: 0 characters, not 36; skipped",
  };
  EXPECT_EQ(out.problems, expected);
  std::vector<std::string> log = expected;
  log.push_back("Done!!");
  EXPECT_EQ(out.log, log);
  // The good roads are still converted, on the same random stream as without the bad lines.
  std::map<std::string, std::string> plain{{"RawLevels_6x6_S0", good}};
  EXPECT_EQ(out.files.at(0).text, runConvert6x6(loaderOf(plain), options).files.at(0).text);
}

TEST(RoadBatch, EmptyCellsFollowTheHolesOfTheRoad) {
  // 29, 34 and 21 road cells on 6x6: 7, 2 and 15 holes.
  auto snake = [](int length) {
    std::string raw(36, '#');
    for (int k = 0; k < length; ++k) raw[(k / 6) * 6 + ((k / 6) % 2 ? 5 - k % 6 : k % 6)] = static_cast<char>('A' + k);
    return raw;
  };
  const std::pair<int, int> cases[] = {{29, 2}, {34, 1}, {21, 4}, {36, 1}};
  for (const auto& [length, empties] : cases) {
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
      Random random(seed);
      const LevelResult level = convertLevel(snake(length), convert6x6Rules(), random);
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
  Random random(1);
  const LevelResult level = convertLevel(raw, convert6x6Rules(), random);
  EXPECT_EQ(level.verdict, LevelVerdict::TooManyFixed);
  EXPECT_GT(level.record.fixed, 5);
}

// A 4x4 raw resource of `count` roads drawn from the generator's files.
std::string fourByFour(int count) {
  std::string all;
  for (int start = 0; start < 16; ++start) all += someRoads(4, start, 10, 7);
  EXPECT_GE(all.size(), static_cast<std::size_t>(count) * 17);
  return all.substr(0, static_cast<std::size_t>(count) * 17);
}

TEST(RoadBatch, FourByFourReadsTheFirstHundredLinesAndNumbersByLine) {
  Random random(5);
  const BatchOutput out = runConvert4x4(loaderOf({{"PipeLineRawLevels", fourByFour(130)}}), random);
  ASSERT_EQ(out.error, "");
  ASSERT_EQ(out.log.size(), 101u);
  EXPECT_EQ(out.log.front(), "Level 1");
  EXPECT_EQ(out.log[99], "Level 100");
  EXPECT_EQ(out.log.back(), "Done!!");
  ASSERT_EQ(out.files.size(), 1u);
  EXPECT_EQ(out.files[0].name, "AutoGenSliderPuzzles_1Blank_ChangeFixed.txt");
  const std::vector<int> numbers = checkBatchFile(out.files[0].text, 2, 1);
  ASSERT_FALSE(numbers.empty());
  EXPECT_LT(static_cast<int>(numbers.size()), 100) << "some levels are discarded and leave gaps";
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_LE(numbers.back(), 100);
  const std::vector<std::string_view> lines = textLines(out.files[0].text);
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    EXPECT_EQ(lines[at], "Level " + std::to_string(numbers[at / 6]) + " (Move:" +
                             std::to_string(parseSolution(lines[at + 3])->size()) + ")");
  }
}

TEST(RoadBatch, FourByFourFixesUntouchedBlanks) {
  Random random(5);
  const BatchOutput out = runConvert4x4(loaderOf({{"PipeLineRawLevels", fourByFour(100)}}), random);
  const std::vector<std::string_view> lines = textLines(out.files.at(0).text);
  int fixedBlanks = 0;
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    const auto moves = parseSolution(lines[at + 3]);
    std::vector<bool> touched(16, false);
    for (const Move& m : *moves) touched[m.from] = touched[m.to] = true;
    for (int k = 0; k < 16; ++k) {
      const char code = lines[at + 1][k];
      if (code == 'B') {
        EXPECT_TRUE(touched[k]) << "an untouched blank is fixed: " << lines[at + 1];
      }
      fixedBlanks += code == 'b';
    }
  }
  EXPECT_GT(fixedBlanks, 0);
}

TEST(RoadBatch, FourByFourErrorsNameTheResource) {
  Random random(5);
  const std::string hundred = fourByFour(100);
  EXPECT_EQ(runConvert4x4(loaderOf({}), random).error, "raw resource PipeLineRawLevels is missing");
  EXPECT_EQ(runConvert4x4(loaderOf({{"PipeLineRawLevels", fourByFour(99)}}), random).error,
            "PipeLineRawLevels has 99 lines; the 4x4 converter needs 100");
  std::string gap = hundred;
  gap.replace(49 * 17, 16, "");  // line 50 emptied
  const BatchOutput out = runConvert4x4(loaderOf({{"PipeLineRawLevels", gap}}), random);
  EXPECT_EQ(out.error, "PipeLineRawLevels line 50 is empty; the 4x4 converter needs 100 raw paths");
  EXPECT_TRUE(out.files.empty() && out.log.empty());
}

TEST(RoadBatch, FourByFourSkipsBadLinesWithALogLine) {
  std::string text = fourByFour(100);
  text.replace(2 * 17, 16, "ABCD###EIHGFJ##Q");
  Random random(5);
  const BatchOutput out = runConvert4x4(loaderOf({{"PipeLineRawLevels", text}}), random);
  ASSERT_EQ(out.error, "");
  EXPECT_EQ(out.problems, std::vector<std::string>{
                              "PipeLineRawLevels line 3: character 'Q' at position 15 is not '#' or a road letter; "
                              "skipped"});
  EXPECT_EQ(out.log[3], out.problems[0]);
}

}  // namespace
}  // namespace tw::road
