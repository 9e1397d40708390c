// The joined test and the fewest-slides search, checked on small boards and against a plain search on
// converted levels; and the collection maker leaving out records a player would call give-aways.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "oracles/road_tile_reader.h"
#include "rules/link_levels.h"
#include "rules/road_batch.h"
#include "rules/road_collections.h"
#include "rules/road_rating.h"
#include "rules/text_lines.h"
#include "test_support.h"

namespace tw::road {
namespace {

TEST(RoadRating, FewestSlidesOnSmallBoards) {
  struct Case {
    const char* layout;
    int fewest;
  };
  // 3x3 boards: r H X / # # V / B B U is the answer road, start at cell 0, end at cell 8.
  const Case cases[] = {
      {"rHXB#VBBU", 0},   // joined
      {"r#XBHVBBU", 1},   // the H below its cell slides back up
      {"rX#BHVBBU", 2},   // X back to its corner, then H up
      {"rBXBHVBBU", -1},  // no empty cell: nothing can move
      {"rvXB#VBBU", -1},  // a fixed tile that does not fit never moves
      {"r#XBhVBBU", -1},  // only the X can reach the gap, and the fixed H below it breaks the road
  };
  for (const Case& c : cases) {
    const SlideRating r = rateSlides(c.layout, Grid::square(3));
    const int plain = oracle::slidesToJoinPlain(c.layout, 8);
    EXPECT_EQ(r.fewest, plain) << c.layout;
    EXPECT_EQ(r.fewest, c.fewest) << c.layout;
    EXPECT_EQ(roadJoined(c.layout, Grid::square(3)), c.fewest == 0) << c.layout;
  }
}

TEST(RoadRating, ABoundedSearchStillSearchesThreeSlidesAndSaysHowFar) {
  // Every tile of the road out of place: more than three slides away.
  const SlideRating cut = rateSlides("r##BXHVBU", Grid::square(3), 1);
  EXPECT_EQ(cut.fewest, -1);
  EXPECT_GE(cut.searched, kAlwaysSearchedSlides);
  EXPECT_GE(cut.atLeast(), kAlwaysSearchedSlides + 1);
  const SlideRating whole = rateSlides("r##BXHVBU", Grid::square(3));
  ASSERT_GT(whole.fewest, kAlwaysSearchedSlides);
  EXPECT_GE(whole.fewest, cut.atLeast()) << "the bound a cut search proves holds";
}

// Converted 4x4 levels, one per raw path of the shipped 4x4 raw resource up to `count`, with seeds by line.
std::vector<LevelRecord> convertedLevels(std::size_t count) {
  const std::string raw = test::sourceText("resources/road/PipeLineRawLevels.txt");
  std::vector<LevelRecord> out;
  const std::vector<std::string_view> lines = textLines(raw);
  for (std::size_t i = 0; i < lines.size() && out.size() < count; ++i) {
    Random random(i + 1);
    LevelResult level = convertLevel(lines[i], convert4x4Rules(), random);
    if (level.verdict == LevelVerdict::Kept) out.push_back(std::move(level.record));
  }
  return out;
}

TEST(RoadRating, AgreesWithAPlainSearchOnConvertedLevels) {
  constexpr int kDepth = 5;
  int found = 0;
  for (const LevelRecord& r : convertedLevels(300)) {
    const int plain = oracle::slidesToJoinPlain(r.layout, kDepth);
    const SlideRating rating = rateSlides(r.layout, Grid::square(4));
    EXPECT_EQ(oracle::roadJoinedPlain(r.layout), roadJoined(r.layout, Grid::square(4))) << r.layout;
    if (plain >= 0) {
      EXPECT_EQ(rating.fewest, plain) << r.layout;
      ++found;
    } else {
      EXPECT_TRUE(rating.fewest < 0 || rating.fewest > kDepth) << r.layout << " " << rating.fewest;
    }
    if (rating.fewest >= 0) {
      EXPECT_LE(rating.fewest, r.moves) << "undoing the record joins the road: " << r.layout;
    }
  }
  EXPECT_GT(found, 20) << "the cases reach the search";
}

// Random small boards, two kinds: any codes at all (start and end anywhere, fixed tiles, several empty
// cells, mostly no road to make), and converted 4x4 roads joined and then scrambled by a few random slides.
std::vector<std::string> randomBoards() {
  std::mt19937 random(27);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  std::vector<std::string> boards;
  for (int i = 0; i < 400; ++i) {
    const int n = 3;
    std::string b(static_cast<std::size_t>(n * n), 'B');
    for (char& c : b) c = pick(random() % 6 == 0 ? "hvwxyzb" : random() % 3 == 0 ? "B#" : "HVWXYZ");
    const std::size_t start = random() % b.size();
    std::size_t end = random() % b.size();
    if (end == start) end = (end + 1) % b.size();
    b[start] = pick("udlr");
    b[end] = pick("UDLR");
    b[(start + 1 + random() % (b.size() - 1)) % b.size()] = '#';
    boards.push_back(b);
  }
  for (const LevelRecord& r : convertedLevels(100)) {
    // The joined board: the answer's road, the tiles that never move and the rest of the layout around it.
    std::string b = r.layout;
    for (std::size_t k = 0; k < b.size(); ++k)
      if (r.answer[k] != '#' && (isMovable(b[k]) || b[k] == '#')) b[k] = r.answer[k];
    for (std::size_t k = 0; k < b.size(); ++k)  // a hole or two off the road to slide into
      if (r.answer[k] == '#' && isMovable(b[k]) && random() % 3 == 0) b[k] = '#';
    const Grid g = Grid::square(4);
    for (int slides = static_cast<int>(random() % 9); slides > 0; --slides) {
      const int empty = static_cast<int>(std::find(b.begin(), b.end(), '#') - b.begin());
      if (empty >= g.cells) break;
      const auto around = g.around(empty);
      const int from = around.cells[random() % static_cast<unsigned>(around.count)];
      if (isMovable(b[static_cast<std::size_t>(from)]))
        std::swap(b[static_cast<std::size_t>(from)], b[static_cast<std::size_t>(empty)]);
    }
    boards.push_back(b);
  }
  return boards;
}

TEST(RoadRating, EqualsAPlainBreadthFirstAnswerOnRandomSmallBoards) {
  constexpr int kDepth = 7;
  int joinable = 0;
  for (const std::string& b : randomBoards()) {
    const int n = b.size() == 9 ? 3 : 4;
    const int plain = oracle::slidesToJoinPlain(b, kDepth);
    const SlideRating rating = rateSlides(b, Grid::square(n), 1u << 20);
    if (plain >= 0) {
      ++joinable;
      EXPECT_EQ(rating.fewest, plain) << b;
    } else {
      EXPECT_TRUE(rating.fewest < 0 || rating.fewest > kDepth) << b << " " << rating.fewest;
    }
    // A way known to join (exactly as long, or longer) changes nothing but how much is searched.
    if (rating.fewest >= 0) {
      for (int longer : {0, 2}) {
        EXPECT_EQ(rateSlides(b, Grid::square(n), 1u << 20, rating.fewest + longer).fewest, rating.fewest) << b;
      }
    }
    // A search cut short never claims more than it proved.
    const SlideRating cut = rateSlides(b, Grid::square(n), 50);
    if (cut.fewest >= 0) {
      EXPECT_EQ(cut.fewest, rating.fewest) << b;
    } else if (rating.fewest >= 0) {
      EXPECT_LE(cut.atLeast(), rating.fewest) << b;
    }
    // The search kept to a few slides finds exactly the joins within them, with or without a known way.
    for (int most : {0, 1, 3}) {
      const int within = plain >= 0 && plain <= most ? plain : -1;
      EXPECT_EQ(fewestSlidesWithin(b, Grid::square(n), most), within) << b << " within " << most;
      if (rating.fewest >= 0) {
        for (int longer : {0, 2}) {
          EXPECT_EQ(fewestSlidesWithin(b, Grid::square(n), most, rating.fewest + longer), within)
              << b << " within " << most << ", known " << rating.fewest + longer;
        }
      }
    }
    if (const auto join = slidesToJoin(b, Grid::square(n), 1u << 20); join && plain >= 0) {
      EXPECT_EQ(static_cast<int>(join->slides.size()), plain) << b;
      EXPECT_TRUE(oracle::roadJoinedPlain(join->joined)) << b;
    }
  }
  EXPECT_GT(joinable, 100) << "the cases reach the search";
}

TEST(RoadRating, GiveAwaysAreNamed) {
  struct Case {
    int fewest, moves;
    const char* problem;
  };
  const Case cases[] = {
      {0, 9, "the road is joined before any slide"},
      {1, 6, "the road joins after 1 slide, the record claims 6"},
      {3, 8, "the road joins after 3 slides, the record claims 8"},
      {1, 5, ""},  // four more is still fair
      {3, 7, ""},
      {4, 30, ""},   // past three slides the record's count stands
      {-1, 40, ""},  // the search stopped first
  };
  for (const Case& c : cases) {
    SlideRating r;
    r.fewest = c.fewest;
    r.searched = 3;
    EXPECT_EQ(giveAwayProblem(r, c.moves), c.problem) << c.fewest << " " << c.moves;
    EXPECT_EQ(knownFewestSlides(r, c.moves), c.fewest >= 0 ? c.fewest : c.moves);
  }
}

TEST(RoadCollections, LeavesOutGiveAwaysAndOrdersByFewestSlides) {
  std::vector<LevelRecord> records = convertedLevels(400);
  // One more record that starts joined: the answer itself with the road's blanks and holes.
  LevelRecord joined = records.front();
  joined.layout = joined.answer;
  records.push_back(joined);
  std::set<std::string> layouts;
  int joinedAtStart = 0, giveAways = 0, ratedExactly = 0;
  for (const LevelRecord& r : records) {
    if (!layouts.insert(r.layout).second) continue;
    const int plain = oracle::slidesToJoinPlain(r.layout, 3);
    joinedAtStart += plain == 0;
    giveAways += plain > 0 && r.moves >= plain + 5;
    // Each record's own solution is a way known to join its road.
    ratedExactly += rateSlides(r.layout, Grid::square(4), kRatingLayouts, r.moves).fewest >= 0;
  }
  const CollectionSet set = makeCollections(4, records, 10, 3);
  ASSERT_EQ(set.error, "");
  EXPECT_EQ(set.joinedAtStart, joinedAtStart);
  EXPECT_EQ(set.giveAways, giveAways);
  EXPECT_EQ(set.ratedExactly, ratedExactly) << "the records settled within a few slides count as rated";
  EXPECT_EQ(set.different, static_cast<int>(layouts.size()));
  EXPECT_GT(set.joinedAtStart + set.giveAways, 0) << "the cases hold some";
  EXPECT_EQ(makeCollections(4, records, 10, 1).texts, set.texts) << "threads do not change what is made";
  int previous = 0;
  for (const std::string& text : set.texts) {
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t at = 0; at + 5 <= lines.size(); at += 5) {
      const std::string layout(lines[at + 1]);
      const int moves = parseLevelHeader(lines[at]).moves;
      const int plain = oracle::slidesToJoinPlain(layout, 3);
      EXPECT_NE(plain, 0) << layout;
      if (plain > 0) {
        EXPECT_LT(moves, plain + 5) << layout;
      }
      const int fewest = knownFewestSlides(rateSlides(layout, Grid::square(4)), moves);
      EXPECT_GE(fewest, previous) << "easiest first, across the packs: " << layout;
      previous = fewest;
    }
  }
}

TEST(RoadCollections, TheInteractiveConvertersAndTheEditorsFilesAreReadAsRecords) {
  const std::vector<LevelRecord> levels = convertedLevels(3);
  ASSERT_EQ(levels.size(), 3u);
  // SliderPuzzles.txt: four lines a record, no header; the header's counts come from the lines.
  std::string slider;
  for (const LevelRecord& r : levels) slider += sliderPuzzleRecordText(r.layout, r.answer, r.solution);
  const BatchRecords fromSlider = readRoadRecords("SliderPuzzles.txt", slider);
  EXPECT_TRUE(fromSlider.problems.empty()) << fromSlider.problems.front();
  ASSERT_EQ(fromSlider.records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(fromSlider.records[i].layout, levels[i].layout);
    EXPECT_EQ(fromSlider.records[i].moves, levels[i].moves);
    const RecordCheck check = checkRecord(levelHeader(levels[i]), levels[i].layout, levels[i].answer,
                                          levels[i].solution);
    EXPECT_EQ(fromSlider.records[i].length, check.length);
    EXPECT_EQ(fromSlider.records[i].fixed, check.fixed);
  }
  // Fennick_Brisa.data: a board under "Level " + label gets the fewest slides that join it as its solution.
  std::string editor;
  for (const LevelRecord& r : levels) {
    for (const std::string& line : link::roadEditorRecord("Level", "mine", r.layout)) editor += line + "\n";
    for (const std::string& line : link::roadEditorRecord("Solution", "mine", r.answer)) editor += line + "\n";
  }
  const BatchRecords fromEditor = readRoadRecords("Fennick_Brisa.data", editor);
  EXPECT_TRUE(fromEditor.problems.empty()) << fromEditor.problems.front();
  ASSERT_EQ(fromEditor.records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const LevelRecord& r = fromEditor.records[i];
    EXPECT_EQ(r.layout, levels[i].layout);
    EXPECT_EQ(r.moves, rateSlides(r.layout, Grid::square(4)).fewest) << "the fewest slides";
    EXPECT_EQ(checkRecord(levelHeader(r), r.layout, r.answer, r.solution, true).error, "");
  }
  const BatchRecords broken = readRoadRecords("Fennick_Brisa.data", "\nLevel x\nrU#\n\n");
  ASSERT_EQ(broken.problems.size(), 1u);
  EXPECT_EQ(broken.problems[0], "Fennick_Brisa.data line 3: the board is not a square of 2x2 to 8x8 tile codes");
}

}  // namespace
}  // namespace tw::road
