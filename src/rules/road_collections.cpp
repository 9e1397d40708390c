// Gathering batch records into the Practice ... Extreme collections of one board size.
#include "rules/road_collections.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <tuple>
#include <unordered_set>

#include "rules/pool.h"
#include "rules/road_board.h"
#include "rules/road_convert.h"
#include "rules/road_tiles.h"
#include "rules/road_lines.h"
#include "rules/text_lines.h"

namespace tw::road {

namespace {

// Reads level records from three text forms, rates how few slides join each road and spreads the
// fair ones over six packs, easiest first. readRoadRecords picks a reader by the first line that
// is not empty, and the readers turn records that fail the check into problem lines.
// makeCollections filters and sorts the records and drops repeated layouts, then rateRecords rates
// them in two passes: a short search over all, and a long one over those still open. The packs are
// then picked from the rated list at even spacing.
constexpr int kPacks = 6;
// Progress shows after every so many rated records.
constexpr std::size_t kProgressStep = 512;

// One record on its way through both passes. knownJoin is set first and handed to both searches;
// fewest is filled last, for kept records only, once the rating is final.
struct Rated {
  LevelRecord record;
  SlideRating rating;
  int fewest = 0;      // knownFewestSlides
  int knownJoin = -1;  // knownWay
};

// The record's solution, undone from its last slide to its first, slides only movable tiles into empty
// neighbouring cells and joins the road: its count of slides, a way known to join it; else -1.
int knownWay(const LevelRecord& r, const Grid& g) {
  const auto moves = parseSolution(r.solution);
  // The size is compared before any cell is looked up, because the replay indexes the board by
  // cell number.
  if (!moves || static_cast<int>(r.layout.size()) != g.cells) return -1;
  std::string board = r.layout;
  for (auto it = moves->rbegin(); it != moves->rend(); ++it) {
    const Move back = reversed(*it);
    if (!g.contains(back.from) || !g.areNeighbours(back.from, back.to) ||
        board[static_cast<std::size_t>(back.to)] != '#' || !isMovable(board[static_cast<std::size_t>(back.from)]))
      return -1;
    // One of the two cells is '#', so swapping them is the slide.
    std::swap(board[static_cast<std::size_t>(back.from)], board[static_cast<std::size_t>(back.to)]);
  }
  // A replay that runs through but leaves the road apart also gives -1; an empty solution on a
  // joined board gives 0.
  return roadJoined(board, g) ? static_cast<int>(moves->size()) : -1;
}

// Every record with its rating, in the order given, and the counts of those left out. Whether a record is left
// out turns on joins within kGiveAwaySlides alone, which a short search finds first for every record: the
// records left out need no more, and the rest are counted before the long searches (a run with too few
// stops there). A record found to join within kGiveAwaySlides is rated by that count, as rateSlides would.
struct RatedRecords {
  std::vector<Rated> kept;
  int joinedAtStart = 0;
  int giveAways = 0;
  // Counts the records whose fewest slides a search found, those left out included.
  int ratedExactly = 0;
};

RatedRecords rateRecords(std::vector<LevelRecord> records, int dimension, int threads,
                         const std::function<bool(std::size_t)>& enough,
                         const std::function<void(int, int)>& progress) {
  const Grid grid = Grid::square(dimension);
  // One slot for each record, so the threads fill their own elements without a lock and the order
  // stays that of the input.
  std::vector<Rated> screened(records.size());
  WorkerPool workers(threads);
  workers.run(static_cast<int>(records.size()), [&](int i) {
    Rated& r = screened[static_cast<std::size_t>(i)];
    r.record = std::move(records[static_cast<std::size_t>(i)]);
    r.knownJoin = knownWay(r.record, grid);
    r.rating.fewest = fewestSlidesWithin(r.record.layout, grid, kGiveAwaySlides, r.knownJoin);
    // The slide count known not to join the road: a join found in 3 slides rules out 2, and no
    // join rules out everything up to kGiveAwaySlides.
    r.rating.searched = r.rating.fewest >= 0 ? r.rating.fewest - 1 : kGiveAwaySlides;
  });
  RatedRecords out;
  std::vector<std::size_t> longSearches;  // the kept records that join in none of those few slides
  for (Rated& r : screened) {
    if (r.rating.fewest >= 0) ++out.ratedExactly;
    // Tested before giveAwayProblem, which also refuses a rating of 0 and would count these as
    // give-aways.
    if (r.rating.fewest == 0) ++out.joinedAtStart;
    else if (!giveAwayProblem(r.rating, r.record.moves).empty()) ++out.giveAways;
    else {
      // The size before the push is the index the record is about to get. Indices are stored
      // because a growing vector can move its elements, which would leave pointers dangling.
      if (r.rating.fewest < 0) longSearches.push_back(out.kept.size());
      out.kept.push_back(std::move(r));
    }
  }
  // On this early return the long searches are not run and Rated::fewest is not filled in. The
  // caller repeats the same test and stops before reading them.
  if (!enough(out.kept.size())) return out;
  // One run over them all, so that no thread waits for a batch's last search; whichever thread ends a
  // multiple of kProgressStep searches reports it.
  const int total = static_cast<int>(longSearches.size());
  std::atomic<int> done{0};
  std::mutex reporting;
  int reported = 0;
  workers.run(total, [&](int i) {
    Rated& r = out.kept[longSearches[static_cast<std::size_t>(i)]];
    r.rating = rateSlides(r.record.layout, grid, kRatingLayouts, r.knownJoin);
    const int now = ++done;
    // With 1100 searches, the calls that count 512, 1024 and 1100 go on to report.
    if (!progress || (now % static_cast<int>(kProgressStep) != 0 && now != total)) return;
    std::lock_guard lock(reporting);
    // The thread that counted 1024 may get the lock before the one that counted 512; the late,
    // smaller number is dropped so that progress never runs backwards. The callback runs under
    // this lock, on whichever thread got here.
    if (now <= reported) return;
    reported = now;
    progress(now, total);
  });
  // Looks only at the long searches, since joins found in the first pass are already counted.
  for (const std::size_t at : longSearches)
    if (out.kept[at].rating.fewest >= 0) ++out.ratedExactly;
  for (Rated& r : out.kept) r.fewest = knownFewestSlides(r.rating, r.record.moves);
  return out;
}

}  // namespace

BatchRecords readBatchRecords(std::string_view source, std::string_view text) {
  BatchRecords out;
  const std::vector<std::string_view> lines = textLines(text);
  // A record is six lines: header, layout, answer, solution, raw path and an empty line. A bad
  // record is passed over as a whole six, so the next one is still read from its header.
  for (std::size_t at = 0; at < lines.size(); at += 6) {
    const std::string where = std::string(source) + " line " + std::to_string(at + 1) + ": ";
    if (at + 6 > lines.size()) {
      out.problems.push_back(where + "the last record does not have six lines");
      break;
    }
    const RecordCheck check = checkRecord(lines[at], lines[at + 1], lines[at + 2], lines[at + 3]);
    if (!check.error.empty() || !lines[at + 5].empty()) {
      out.problems.push_back(where + (check.error.empty() ? "the sixth line of the record is not empty" : check.error));
      continue;
    }
    const LevelHeader header = parseLevelHeader(lines[at]);
    out.records.push_back({header.number, header.moves, header.length, header.fixed, std::string(lines[at + 1]),
                           std::string(lines[at + 2]), std::string(lines[at + 3]), std::string(lines[at + 4])});
  }
  return out;
}

namespace {

// Finds the largest n whose square fits: 36 codes give 6, while 30 stop at 5, fail the equality
// and return 0.
int boardSide(std::string_view layout) {
  int n = 0;
  while ((n + 1) * (n + 1) <= static_cast<int>(layout.size())) ++n;
  return n * n == static_cast<int>(layout.size()) ? n : 0;
}

// A record whose header is made from its lines, kept when it passes the record check.
void keepChecked(BatchRecords& out, const std::string& where, LevelRecord r, bool reversalsAllowed = false) {
  // An unreadable solution leaves the count at 0, and the record still goes to checkRecord.
  r.moves = 0;
  if (const auto moves = parseSolution(r.solution)) r.moves = static_cast<int>(moves->size());
  r.length = roadLength(r.answer);
  r.fixed = static_cast<int>(
      std::count_if(r.layout.begin(), r.layout.end(), [](char c) { return tileKind(c) == TileKind::FixedMiddle; }));
  const RecordCheck check = checkRecord(levelHeader(r), r.layout, r.answer, r.solution, reversalsAllowed);
  if (!check.error.empty()) {
    out.problems.push_back(where + check.error);
    return;
  }
  out.records.push_back(std::move(r));
}

BatchRecords readSliderPuzzles(std::string_view source, const std::vector<std::string_view>& lines) {
  BatchRecords out;
  for (std::size_t at = 0; at < lines.size(); at += 4) {
    const std::string where = std::string(source) + " line " + std::to_string(at + 1) + ": ";
    if (at + 4 > lines.size() || !lines[at + 3].empty()) {
      out.problems.push_back(where + (at + 4 > lines.size() ? "the last record does not have four lines"
                                                            : "the fourth line of the record is not empty"));
      if (at + 4 > lines.size()) break;
      continue;
    }
    LevelRecord r;
    // Numbered by place in the file, so the third record is 3 even when the second was refused.
    r.number = static_cast<int>(at / 4) + 1;
    r.layout = std::string(lines[at]);
    r.answer = std::string(lines[at + 1]);
    r.solution = std::string(lines[at + 2]);
    keepChecked(out, where, std::move(r));
  }
  return out;
}

BatchRecords readRoadEditorFile(std::string_view source, const std::vector<std::string_view>& lines) {
  BatchRecords out;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (!lines[at].starts_with("Level ") || at + 1 >= lines.size()) continue;
    // Names the board's line, counted from 1, not the "Level " line above it.
    const std::string where = std::string(source) + " line " + std::to_string(at + 2) + ": ";
    const std::string layout(lines[at + 1]);
    const int n = boardSide(layout);
    if (n < 2 || n > 8) {
      out.problems.push_back(where + "the board is not a square of 2x2 to 8x8 tile codes");
      continue;
    }
    // These records bring no solution, so one is searched for; the search can also come back empty
    // because it reached its limit of layouts.
    const auto join = slidesToJoin(layout, Grid::square(n));
    if (!join) {
      out.problems.push_back(where + "no slides found that join the road within " + std::to_string(kRatingLayouts) +
                             " layouts");
      continue;
    }
    LevelRecord r;
    r.number = static_cast<int>(out.records.size()) + 1;
    r.layout = layout;
    r.answer = join->joined;
    // Tiles with ports become their movable code and the rest become empty, so the answer holds no
    // fixed tiles while the layout keeps its own.
    for (char& c : r.answer) c = tilePorts(c) ? movableCode(c) : '#';
    // Undoing the record from last to first makes the joining slides in order.
    std::vector<Move> recorded;
    // Joining slides 7:8 then 2:7 are stored as "7:2,8:7,".
    for (auto it = join->slides.rbegin(); it != join->slides.rend(); ++it) recorded.push_back(reversed(*it));
    r.solution = solutionText(recorded);
    keepChecked(out, where, std::move(r), true);
  }
  if (out.records.empty() && out.problems.empty())
    out.problems.push_back(std::string(source) + ": no \"Level \" record with a board after it");
  return out;
}

}  // namespace

BatchRecords readRoadRecords(std::string_view source, std::string_view text) {
  const std::vector<std::string_view> lines = textLines(text);
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  if (first == lines.size()) return readBatchRecords(source, text);
  const std::string_view head = lines[first];
  // Both forms can start with "Level ", so the one with "(Move:" must be tested before the plain
  // one.
  if (head.starts_with("Level ") && head.find("(Move:") != std::string_view::npos)
    return readBatchRecords(source, text);
  if (head.starts_with("Level ") || head.starts_with("Solution ")) return readRoadEditorFile(source, lines);
  return readSliderPuzzles(source, lines);
}

// Keeps the order of levelCollectionNames; a size without collections gives an empty list, which
// makeCollections reports as an error.
std::vector<std::string> collectionNamesFor(int dimension) {
  std::vector<std::string> names;
  const std::string prefix = "Levels_" + std::to_string(dimension) + "x" + std::to_string(dimension) + "_";
  for (const std::string& name : levelCollectionNames())
    if (name.starts_with(prefix)) names.push_back(name);
  return names;
}

std::string giveAwayProblem(const SlideRating& rating, int recordedMoves) {
  if (rating.fewest == 0) return "the road is joined before any slide";
  // A claim of exactly fewest + kGiveAwayMargin is already refused. A rating of -1, where no join
  // was found, passes.
  if (rating.fewest > 0 && rating.fewest <= kGiveAwaySlides && recordedMoves >= rating.fewest + kGiveAwayMargin)
    return "the road joins after " + std::to_string(rating.fewest) + " slide" + (rating.fewest == 1 ? "" : "s") +
           ", the record claims " + std::to_string(recordedMoves);
  return "";
}

int knownFewestSlides(const SlideRating& rating, int recordedMoves) {
  // Without a found join, the recorded count stands in, so such records are still ordered among
  // the rated ones.
  return rating.fewest >= 0 ? rating.fewest : recordedMoves;
}

CollectionSet makeCollections(int dimension, std::vector<LevelRecord> records, int perPack, int threads,
                              const std::function<void(int, int)>& progress) {
  CollectionSet out;
  out.names = collectionNamesFor(dimension);
  if (out.names.size() != kPacks) {
    out.error = "collections come in 4x4, 5x5 and 6x6 only, not " + std::to_string(dimension) + "x" +
                std::to_string(dimension);
    return out;
  }
  // Ordered by moves, then by their lines, so that the order of the input files does not matter; a layout
  // met again later is dropped.
  std::erase_if(records,
                [&](const LevelRecord& r) { return static_cast<int>(r.layout.size()) != dimension * dimension; });
  // Must come before the repeated layouts are dropped: moves is the first key, so the copy with
  // the fewest moves is the one that stays.
  std::sort(records.begin(), records.end(), [](const LevelRecord& a, const LevelRecord& b) {
    return std::tie(a.moves, a.layout, a.answer, a.solution, a.raw) <
           std::tie(b.moves, b.layout, b.answer, b.solution, b.raw);
  });
  std::unordered_set<std::string> layouts;
  std::erase_if(records, [&](const LevelRecord& r) { return !layouts.insert(r.layout).second; });

  out.different = static_cast<int>(records.size());
  const auto enough = [perPack](std::size_t kept) {
    // Asks whether each sixth of the records can fill a pack: for 2 a pack, 12 records are enough
    // and 11 are not. A perPack below 1 is refused, which also keeps it from being a divisor of 0
    // further down.
    return perPack >= 1 && kept / kPacks >= static_cast<std::size_t>(perPack);
  };
  RatedRecords rating = rateRecords(std::move(records), dimension, threads, enough, progress);
  out.joinedAtStart = rating.joinedAtStart;
  out.giveAways = rating.giveAways;
  out.ratedExactly = rating.ratedExactly;
  std::vector<Rated>& rated = rating.kept;
  if (!enough(rated.size())) {
    out.error = std::to_string(rated.size()) + " different " + std::to_string(dimension) + "x" +
                std::to_string(dimension) + " records fair to play, fewer than the " +
                std::to_string(kPacks * std::max(perPack, 1)) + " needed for " + std::to_string(perPack) + " a pack";
    return out;
  }
  // A stable sort leaves records of equal rating in the order of the sort above, so ties do not
  // depend on the input files.
  std::stable_sort(rated.begin(), rated.end(), [](const Rated& a, const Rated& b) { return a.fewest < b.fewest; });
  // The remainder is left unused: 100 records make bands of 16, and the last 4, at the hard end,
  // go into no pack.
  const std::size_t band = rated.size() / kPacks;
  for (int pack = 0; pack < kPacks; ++pack) {
    std::string text;
    long moves = 0, fewest = 0;
    for (int i = 0; i < perPack; ++i) {
      // Spreads the picks over the whole band: with a band of 50 and 20 a pack, the offsets run 0,
      // 2, 5, 7 up to 47. The band is at least perPack long, so no record is picked twice.
      // Multiplying before dividing keeps the spacing even.
      const Rated& picked = rated[pack * band + static_cast<std::size_t>(i) * band / perPack];
      LevelRecord r = picked.record;
      // The record is a copy, renumbered from 1 within its pack.
      r.number = i + 1;
      moves += r.moves;
      fewest += picked.fewest;
      text += collectionRecordText(r);
    }
    out.texts.push_back(std::move(text));
    out.meanMoves.push_back(static_cast<double>(moves) / perPack);
    out.meanFewest.push_back(static_cast<double>(fewest) / perPack);
  }
  return out;
}

}  // namespace tw::road
