// Level record formats, the record check and the record scan.
#include "rules/road_records.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "rules/grid.h"
#include "rules/road_convert.h"
#include "rules/road_shuffle.h"
#include "rules/road_tiles.h"
#include "rules/text_lines.h"

namespace tw::road {

namespace {

// Reads a non-negative decimal number at the front of `text` and drops it.
bool takeNumber(std::string_view& text, int& out) {
  // Leading spaces and '+' make from_chars fail, and so does a value too big for int. A '-' is
  // parsed, so "-3" needs the test below. On failure the text is not advanced, though out may
  // already hold the negative value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc{} || out < 0) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// A mismatch leaves the text untouched, so a caller can probe for an optional part and carry on at
// the same place.
bool takeWord(std::string_view& text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  text.remove_prefix(word.size());
  return true;
}

// Gives 0 when the length is not a square or the side is outside 2 to 8. A length of 36 gives 6;
// 37 also truncates to 6, but 36 != 37, so it gives 0.
int side(std::string_view layout) {
  const int n = static_cast<int>(std::sqrt(static_cast<double>(layout.size())));
  return n * n == static_cast<int>(layout.size()) && n >= 2 && n <= 8 ? n : 0;
}

// "" when exactly one start and one end tile exist and the road from the start passes every road tile
// on its way to the end.
std::string roadProblem(std::string_view layout, int n) {
  int start = -1, starts = 0, ends = 0, tiles = 0;
  for (int k = 0; k < n * n; ++k) {
    const TileKind kind = tileKind(layout[k]);
    if (kind == TileKind::Start) start = k, ++starts;
    if (kind == TileKind::End) ++ends;
    // Start and end tiles with ports count too, to match the walk below, which counts both ends.
    if (tilePorts(layout[k])) ++tiles;
  }
  if (starts != 1 || ends != 1) return "the road needs one start and one end tile";
  int p = start, walked = 1;
  unsigned port = tilePorts(layout[p]);
  for (;;) {
    const int q = portNeighbour(Grid::square(n), p, port);
    if (q < 0) return "the road leaves the board at cell " + std::to_string(p);
    const unsigned back = oppositePort(port);
    const unsigned ports = tilePorts(layout[q]);
    // A join needs ports on both sides of the shared edge: the neighbour must have one facing back
    // to p.
    if (!(ports & back)) return "the road breaks between cells " + std::to_string(p) + " and " + std::to_string(q);
    ++walked;
    // The end tile is recognised before the dead-end test, because a tile whose only port is the
    // one it was entered by would be reported as a break.
    if (tileKind(layout[q]) == TileKind::End) break;
    // The count bounds the walk: a road that passes more cells than the board has must be
    // repeating some.
    if (ports == back || walked > n * n) return "the road breaks at cell " + std::to_string(q);
    p = q;
    port = ports & ~back;
  }
  // With one start and one end reached, a difference means tiles the walk never met: 9 tiles with
  // ports and a walk of 8 leave one off the road.
  if (walked != tiles) return "road tiles lie off the road";
  return "";
}

// Checks the layouts met while undoing `moves` from last to first on `layout`, which ends as the result.
std::string undoProblem(std::string& layout, const std::vector<Move>& moves, int n) {
  // The given layout is in the set from the start, so an undo sequence that comes back to it is
  // reported as well.
  std::unordered_set<std::string> seen{layout};
  for (std::size_t i = moves.size(); i-- > 0;) {
    const auto [from, to] = moves[i];
    const std::string slide = "slide " + std::to_string(i + 1) + " (" + moveRecord(moves[i]) + ")";
    // The cells come from the solution text, so this test must precede any use of them as indices
    // into the layout.
    if (!Grid::square(n).areNeighbours(from, to)) return slide + " is not between neighbouring cells";
    // The slide went from `from` to `to`, so undoing it needs the tile at `to` and a gap at
    // `from`. For 3:4, cell 4 must hold a movable tile and cell 3 must be '#'.
    if (!isMovable(layout[to]) || layout[from] != '#')
      return slide + " cannot be undone: no movable tile to slide back";
    layout[from] = layout[to];
    layout[to] = '#';
    if (!seen.insert(layout).second) return "undoing " + slide + " repeats a layout";
  }
  return "";
}

// Slides are keyed by both cells in 64 bits: cell numbers come from the file and are range-checked only later.
std::string reversedSlide(const std::vector<Move>& moves) {
  auto key = [](int from, int to) {
    // Each cell passes through a 32-bit unsigned type first, so a negative number cannot
    // sign-extend over the other half of the key.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32) | static_cast<std::uint32_t>(to);
  };
  std::unordered_set<std::uint64_t> made;
  for (std::size_t j = 0; j < moves.size(); ++j) {
    // Any earlier slide counts, not just the one before: 3:4, 8:9, 4:3 fails at slide 3. Repeating
    // 3:4 itself is not a reversal. The lookup comes before the insert, so a slide is never
    // compared with itself.
    if (made.count(key(moves[j].to, moves[j].from)))
      return "slide " + std::to_string(j + 1) + " (" + moveRecord(moves[j]) + ") reverses an earlier slide";
    made.insert(key(moves[j].from, moves[j].to));
  }
  return "";
}

// The undone layout must hold the answer's road tile on each road cell, fixed or not, and no road elsewhere.
std::string answerProblem(std::string_view undone, std::string_view answer) {
  for (std::size_t k = 0; k < answer.size(); ++k) {
    const bool road = answer[k] != '#';
    // Comparing movable codes lets a fixed tile match the answer, which holds no fixed codes.
    // Where the answer has '#', the cell may be empty or have the code 'B'.
    const char code = movableCode(undone[k]);
    if (road ? code != answer[k] : (code != '#' && code != 'B'))
      return "undoing the solution gives '" + std::string(1, undone[k]) + "' at cell " + std::to_string(k) +
             ", the answer has '" + std::string(1, answer[k]) + "'";
  }
  return "";
}

// A negative length or fixed count means the header did not give it, so only the move count is
// compared in every case. The zero test comes last and rejects an empty solution even when the
// header agrees with Move:0.
std::string countProblem(const LevelHeader& header, const RecordCheck& r) {
  if (header.moves != r.moves)
    return "header says Move:" + std::to_string(header.moves) + ", the solution has " + std::to_string(r.moves);
  if (header.length >= 0 && header.length != r.length)
    return "header says Length:" + std::to_string(header.length) + ", the answer has " + std::to_string(r.length);
  if (header.fixed >= 0 && header.fixed != r.fixed)
    return "header says Fixed:" + std::to_string(header.fixed) + ", the layout has " + std::to_string(r.fixed);
  if (r.moves == 0) return "the solution has no slide";
  return "";
}

std::string formatProblem(std::string_view layout, std::string_view answer) {
  // Later checks index both strings by cell number, so the board size and the equal lengths must
  // be settled first.
  if (!side(layout)) return "the layout is not a square board of 2x2 to 8x8";
  if (answer.size() != layout.size()) return "the answer layout differs in length from the layout";
  for (char c : layout)
    if (tileKind(c) == TileKind::Unknown) return "the layout holds '" + std::string(1, c) + "', not a tile code";
  for (char c : answer) {
    const TileKind kind = tileKind(c);
    if (kind != TileKind::Empty && kind != TileKind::Start && kind != TileKind::End && kind != TileKind::Middle)
      return "the answer layout holds '" + std::string(1, c) + "', not a road code or '#'";
  }
  return "";
}

}  // namespace

std::string levelHeader(const LevelRecord& r) {
  std::string header = "Level " + std::to_string(r.number) + " (Move:" + std::to_string(r.moves);
  // The length decides whether both optional fields are written, so a record with a length needs
  // its fixed count set too. Without one, the header is like "Level 3 (Move:5)".
  if (r.length >= 0) header += ",Length:" + std::to_string(r.length) + ",Fixed:" + std::to_string(r.fixed);
  return header + ")";
}

// Six lines with the closing empty one, as the raw line comes after the solution. checkCollection
// steps by five and reads the collection form instead.
std::string batchRecordText(const LevelRecord& r) {
  return levelHeader(r) + "\n" + r.layout + "\n" + r.answer + "\n" + r.solution + "\n" + r.raw + "\n\n";
}

std::string collectionRecordText(const LevelRecord& r) {
  return levelHeader(r) + "\n" + r.layout + "\n" + r.answer + "\n" + r.solution + "\n\n";
}

std::string sliderPuzzleRecordText(std::string_view layout, std::string_view answer, std::string_view solution) {
  return std::string(layout) + "\n" + std::string(answer) + "\n" + std::string(solution) + "\n\n";
}

LevelHeader parseLevelHeader(std::string_view text) {
  LevelHeader h;
  if (!takeWord(text, "Level ") || !takeNumber(text, h.number) || !takeWord(text, " (Move:") ||
      !takeNumber(text, h.moves))
    return h;
  // The optional part is all or nothing: once ",Length:" is found, a missing ",Fixed:" fails the
  // header.
  if (takeWord(text, ",Length:") &&
      !(takeNumber(text, h.length) && takeWord(text, ",Fixed:") && takeNumber(text, h.fixed)))
    return h;
  // Nothing may follow the closing bracket, not even a space.
  h.ok = text == ")";
  return h;
}

// The checks run from cheap text tests to the replay of the solution and stop at the first error;
// an empty error means the record passed. Later steps rely on earlier ones: the replay needs a
// valid board size, and the answer comparison needs equal lengths.
RecordCheck checkRecord(std::string_view header, std::string_view layout, std::string_view answer,
                        std::string_view solution, bool reversalsAllowed) {
  RecordCheck r;
  const LevelHeader h = parseLevelHeader(header);
  if (!h.ok) {
    r.error = "the header is not \"Level N (Move:M)\" or \"Level N (Move:M,Length:L,Fixed:F)\"";
    return r;
  }
  if (r.error = formatProblem(layout, answer); !r.error.empty()) return r;
  const auto moves = parseSolution(solution);
  if (!moves) {
    r.error = "the solution is not a list of from:to records, each followed by ','";
    return r;
  }
  const int n = side(layout);
  r.moves = static_cast<int>(moves->size());
  r.length = roadLength(answer);
  for (char c : layout) {
    r.fixed += tileKind(c) == TileKind::FixedMiddle;
    r.emptyCells += c == '#';
  }
  if (r.error = countProblem(h, r); !r.error.empty()) return r;
  if (!reversalsAllowed)
    if (r.error = reversedSlide(*moves); !r.error.empty()) return r;
  // The replay changes this copy in place, and the two checks after it read the layout it ends on,
  // so their order matters.
  std::string undone(layout);
  if (r.error = undoProblem(undone, *moves, n); !r.error.empty()) return r;
  if (r.error = answerProblem(undone, answer); !r.error.empty()) return r;
  r.error = roadProblem(undone, n);
  return r;
}

CollectionCheck checkCollection(std::string_view text) {
  CollectionCheck out;
  const std::vector<std::string_view> lines = textLines(text);
  if (const std::size_t rest = lines.size() % 5; rest != 0)
    out.problems.push_back("line " + std::to_string(lines.size() - rest + 1) + ": the last record has " +
                           std::to_string(rest) + " of its five lines");
  for (std::size_t base = 0; base + 5 <= lines.size(); base += 5) {
    RecordCheck r = checkRecord(lines[base], lines[base + 1], lines[base + 2], lines[base + 3]);
    // Reported only when the record has no other error, so each record adds at most one problem.
    if (r.error.empty() && !lines[base + 4].empty()) r.error = "the fifth line of the record is not empty";
    if (!r.error.empty()) out.problems.push_back("line " + std::to_string(base + 1) + ": " + r.error);
    out.records.push_back(std::move(r));
  }
  return out;
}

std::vector<std::string> levelCollectionNames() {
  static const char* packs[] = {"Practice", "Entrance", "Easy", "Medium", "Hard", "Extreme"};
  std::vector<std::string> names;
  // Three sizes times six packs give 18 names, from "Levels_4x4_Practice" to "Levels_6x6_Extreme".
  for (int n = 4; n <= 6; ++n) {
    const std::string size = std::to_string(n) + "x" + std::to_string(n);
    for (const char* pack : packs) names.push_back("Levels_" + size + "_" + pack);
  }
  return names;
}

ScanResult scanCollection(std::string_view name, std::string_view text) {
  constexpr int kScanned = 80;
  ScanResult out;
  const std::vector<std::string_view> lines = textLines(text);
  const std::string prefix = "File:" + std::string(name) + ",Level:";
  int firstUnread = 0;
  for (int r = 1; r <= kScanned; ++r) {
    // Picks the second line of record r, its layout: index 1 for record 1 and 396 for record 80,
    // hence the 397 lines named in the message. Records past 80 are not looked at.
    const std::size_t index = 5 * static_cast<std::size_t>(r - 1) + 1;
    if (index >= lines.size()) {
      firstUnread = r;
      break;
    }
    for (std::size_t k = 0; k < lines[index].size(); ++k) {
      if (lines[index][k] != 'b')
        out.log.push_back(prefix + std::to_string(r) + ",location:" + std::to_string(k) + "!=b");
    }
  }
  // Zero means all 80 layouts were read. With 392 to 396 lines only record 80 is out of reach,
  // which gets the singular wording.
  if (firstUnread) {
    const std::string levels = firstUnread == kScanned ? "level 80"
                                                       : "levels " + std::to_string(firstUnread) + " to 80";
    out.problems.push_back(std::string(name) + " has " + std::to_string(lines.size()) +
                           " lines, fewer than 397: " + levels + " could not be read");
    out.log.push_back(out.problems.back());
  }
  // Written last in every case, even after a shortage of lines was logged.
  out.log.push_back("Done!!");
  return out;
}

}  // namespace tw::road
