// A yardstick for the 6x6 batch run: the same algorithm written as careful single-threaded C would write
// it (fixed arrays, one open-addressing table of layouts, no allocation per level), over the 36 shipped raw
// files, appending Levels_6x6_S<s>.txt to the folder given. Its output must equal the converter's:
//   bench_road_c OUT [SEED]            the C-style run alone (time it against `trottaway tool convert-6x6`)
//   bench_road_c --check [SEED]        both in memory, compared file by file
#include <cstdint>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "oracles/run_capture.h"
#include "rules/random.h"
#include "rules/road_batch.h"
#include "rules/road_random_range.h"
#include "rules/road_runs.h"

namespace {

// kSlots must stay a power of two, since probing wraps with kSlots - 1 as a mask, and must match
// the shift in seenProbe: 64 - 52 = 12 bits give 0 to 4095.
constexpr int kN = 6, kCells = 36, kSlots = 4096;

struct Board {
  signed char neighbour[kCells][4];  // right, left, down, up; -1 off the board
};

Board makeBoard() {
  Board b;
  for (int v = 0; v < kCells; ++v) {
    const int candidates[4] = {v + 1, v - 1, v + kN, v - kN};
    for (int i = 0; i < 4; ++i) {
      const int m = candidates[i];
      // The row test stops steps over the board's edge: from cell 5, v + 1 is 6, which lies in the
      // next row and another column, so the entry becomes -1. The range test comes first because
      // -1 / 6 is 0 in C++ and would pass for row 0.
      bool ok = m >= 0 && m < kCells && ((m / kN == v / kN && (m - v == 1 || v - m == 1)) || m % kN == v % kN);
      b.neighbour[v][i] = static_cast<signed char>(ok ? m : -1);
    }
  }
  return b;
}

// True for the straight and curved tiles, which join two sides. Road ends (D, L, R, U in either
// case), blanks 'B' and empty cells are excluded, so the ends never slide.
int isTwoPort(char c) { return c == 'H' || (c >= 'V' && c <= 'Z'); }

// p and n are the directions towards the previous and next road cell, '#' for none. The first cell
// becomes a lower-case letter and the last an upper-case one. Middle cells are sorted first, so a
// road going left to right and one going right to left both give 'H'; the six pairs of different
// directions are all covered.
char tileFor(char p, char n) {
  if (p == '#') return n == '#' ? '#' : static_cast<char>(n - 'A' + 'a');
  if (n == '#') return p;
  const int a = p < n ? p : n, z = p < n ? n : p;
  if (a == 'L' && z == 'R') return 'H';
  if (a == 'D' && z == 'U') return 'V';
  if (a == 'D' && z == 'R') return 'W';
  if (a == 'D' && z == 'L') return 'X';
  if (a == 'R' && z == 'U') return 'Y';
  if (a == 'L' && z == 'U') return 'Z';
  return '#';
}

// A raw line the converters accept: 36 characters, "#" or road codes each once, in one chain of neighbours.
int rawOk(const char* line, int length) {
  if (length != kCells) return 0;
  int cellOf[kCells], road = 0;
  // -1 marks a code not met yet, which is how duplicates and gaps are found.
  for (int c = 0; c < kCells; ++c) cellOf[c] = -1;
  for (int k = 0; k < kCells; ++k) {
    if (line[k] == '#') continue;
    const int code = line[k] - 'A';
    if (code < 0 || code >= kCells || cellOf[code] >= 0) return 0;
    cellOf[code] = k;
    ++road;
  }
  // The codes are distinct, so if the first `road` of them are all present there is no gap and
  // none lies beyond. A line of '#' alone passes too, with road 0; convertLevel then finds no
  // slide and drops it.
  for (int c = 0; c < road; ++c)
    if (cellOf[c] < 0) return 0;
  for (int c = 0; c + 1 < road; ++c) {
    const int a = cellOf[c], b = cellOf[c + 1];
    if (!((a / kN == b / kN && (a - b == 1 || b - a == 1)) || ((a - b == kN || b - a == kN)))) return 0;
  }
  return 1;
}

// Mixing in one character before each multiplication makes the hash depend on positions as well as
// on tiles. Unsigned arithmetic wraps, and the top bits choose the slot.
std::uint64_t hashOf(const char* layout) {
  std::uint64_t h = 1469598103934665603ull;
  for (int k = 0; k < kCells; ++k) h = (h ^ static_cast<unsigned char>(layout[k])) * 1099511628211ull;
  return h;
}

// A slot is in use only while its stamp equals `now`, so raising `now` empties the whole table
// without touching its slots. The stamps start at zero, so `now` must be raised before the first
// probe.
struct Seen {
  unsigned stamp[kSlots];
  std::uint64_t hash[kSlots];
  char layout[kSlots][kCells];
  unsigned now;
};

// Probes for `layout`; inserts it when `insert` is set. Returns 1 when it was there.
int seenProbe(Seen* s, const char* layout, int insert) {
  const std::uint64_t h = hashOf(layout);
  // Linear probing ends only at a match or a free slot, so the table must never fill. A slide
  // writes at least four characters to the 4096-character solution, which keeps a level near a
  // thousand layouts, about a quarter of the slots.
  for (unsigned i = static_cast<unsigned>(h >> 52);; i = (i + 1) & (kSlots - 1)) {
    // Nothing is removed during a level, so the first free slot proves the layout is absent.
    if (s->stamp[i] != s->now) {
      if (insert) {
        s->stamp[i] = s->now;
        s->hash[i] = h;
        std::memcpy(s->layout[i], layout, kCells);
      }
      return 0;
    }
    // The stored hash spares most full comparisons; memcmp still decides, as two layouts may share
    // a hash.
    if (s->hash[i] == h && std::memcmp(s->layout[i], layout, kCells) == 0) return 1;
  }
}

// Writes a cell index (0 to 99) and returns the characters written.
int putCell(char* at, int cell) {
  if (cell < 10) return *at = static_cast<char>('0' + cell), 1;
  at[0] = static_cast<char>('0' + cell / 10), at[1] = static_cast<char>('0' + cell % 10);
  return 2;
}

// One level; appends its six-line record to `out` when kept. Returns 1 when kept.
int convertLevel(const Board* b, Seen* seen, const char* raw, tw::Random& random, int number, std::string& out) {
  // Expects a line that rawOk accepted. The random draws below must keep their number, order and
  // ranges, because the stream runs on into the next line and the result must match the
  // converter's.
  char previous[kCells], next[kCells], answer[kCells], level[kCells], original[kCells];
  std::memset(previous, '#', kCells);
  std::memset(next, '#', kCells);
  int cellOf[kCells], road = 0;
  for (int c = 0; c < kCells; ++c) cellOf[c] = -1;
  // Code 35, the letter 'd', is left out here and by the loop bound below, so a road through all
  // 36 cells is taken as its first 35.
  for (int k = 0; k < kCells; ++k)
    if (raw[k] != '#' && raw[k] - 'A' < kCells - 1) cellOf[raw[k] - 'A'] = k, ++road;
  // Stops at the first missing code. If the road goes from cell 2 to cell 8, d is 6: cell 2 gets
  // next 'D' and cell 8 gets previous 'U'.
  for (int c = 1; c < kCells - 1 && cellOf[c] >= 0; ++c) {
    const int a = cellOf[c - 1], j = cellOf[c], d = j - a;
    if (d == kN) next[a] = 'D', previous[j] = 'U';
    if (d == -kN) next[a] = 'U', previous[j] = 'D';
    if (d == 1) next[a] = 'R', previous[j] = 'L';
    if (d == -1) next[a] = 'L', previous[j] = 'R';
  }
  int length = 0;
  for (int k = 0; k < kCells; ++k) length += (answer[k] = tileFor(previous[k], next[k])) != '#';
  const int holes = kCells - length;
  // The number of cells to leave empty: 2 holes give 1, 7 give 7 / 3 = 2, 14 give 4, and more stay
  // at 4.
  const int count = holes <= 2 ? 1 : holes <= 14 ? holes / 3 : 4;

  // One bit per cell. `primary` holds the holes beside a straight or curve, `secondary` the holes
  // beside a primary one; a cell can be in both.
  std::uint64_t primary = 0, secondary = 0, picked = 0;
  for (int k = 0; k < kCells; ++k) {
    if (answer[k] != '#') continue;
    for (int i = 0; i < 4; ++i) {
      const int m = b->neighbour[k][i];
      if (m >= 0 && isTwoPort(answer[m])) {
        primary |= 1ull << k;
        break;
      }
    }
  }
  for (int k = 0; k < kCells; ++k) {
    if (answer[k] != '#') continue;
    for (int i = 0; i < 4; ++i) {
      const int m = b->neighbour[k][i];
      if (m >= 0 && (primary >> m & 1)) {
        secondary |= 1ull << k;
        break;
      }
    }
  }
  for (int p = 0; p < count; ++p) {
    std::uint64_t* from = primary ? &primary : &secondary;
    // Without candidates no random number is drawn, and fewer cells than `count` stay empty.
    if (!*from) continue;
    std::uint64_t mask = *from;
    // Clearing the lowest set bit k times leaves candidate k as the lowest. With cells 1, 2 and 4
    // set and k = 1, bit 1 goes and cell 2 is picked.
    for (int k = tw::road::randomRange(random, 0, __builtin_popcountll(mask)); k > 0; --k) mask &= mask - 1;
    const std::uint64_t bit = mask & -mask;
    picked |= bit;
    // Cleared from both sets, since a primary cell picked now could otherwise be picked again as a
    // secondary one.
    primary &= ~bit;
    secondary &= ~bit;
  }
  // Holes that were not picked become blank tiles 'B', which can slide; the picked ones stay '#'.
  for (int k = 0; k < kCells; ++k) level[k] = answer[k] == '#' && !(picked >> k & 1) ? 'B' : answer[k];
  std::memcpy(original, level, kCells);

  ++seen->now;
  // The starting layout counts as seen, so no series of slides can lead back to it.
  seenProbe(seen, level, 1);
  std::uint64_t slid[kCells] = {}, touched = 0;
  char solution[4096];
  int solutionLength = 0, moves = 0, best = 0, difference = 0;
  // Each turn picks an empty cell, preferably one beside a straight or curve, and slides a
  // neighbour into it. The shuffle ends as soon as the picked cell has no allowed slide, even if
  // another empty cell still has one.
  for (;;) {
    int near[kCells], all[kCells], nearCount = 0, allCount = 0;
    for (int k = 0; k < kCells; ++k) {
      if (level[k] != '#') continue;
      all[allCount++] = k;
      for (int i = 0; i < 4; ++i) {
        const int m = b->neighbour[k][i];
        if (m >= 0 && isTwoPort(level[m])) {
          near[nearCount++] = k;
          break;
        }
      }
    }
    if (!allCount) break;
    const int v = nearCount ? near[tw::road::randomRange(random, 0, nearCount)]
                            : all[tw::road::randomRange(random, 0, allCount)];
    int twoPort[4], blank[4], twoPortCount = 0, blankCount = 0;
    for (int i = 0; i < 4; ++i) {
      const int m = b->neighbour[v][i];
      // The last test forbids undoing a slide: once a tile has gone from v to m, none may come
      // from m to v for the rest of the level.
      if (m < 0 || !(isTwoPort(level[m]) || level[m] == 'B') || (slid[v] >> m & 1)) continue;
      // The difference after the slide, with the filled cell counted as it becomes.
      const int after = difference - (level[v] != original[v]) - (level[m] != original[m]) + (level[m] != original[v]) +
                        ('#' != original[m]);
      if (after < best) continue;
      char copy[kCells];
      std::memcpy(copy, level, kCells);
      copy[v] = level[m];
      copy[m] = '#';
      // Only asks, without inserting: a candidate that is not chosen must remain available later.
      if (seenProbe(seen, copy, 0)) continue;
      if (level[m] == 'B') blank[blankCount++] = m;
      else twoPort[twoPortCount++] = m;
    }
    int m;
    // Blanks move only when no straight or curve can.
    if (twoPortCount) m = twoPort[tw::road::randomRange(random, 0, twoPortCount)];
    else if (blankCount) m = blank[tw::road::randomRange(random, 0, blankCount)];
    else break;
    // Must run before the two assignments below, as it reads the tiles from before the slide.
    difference += (level[m] != original[v]) - (level[v] != original[v]) + ('#' != original[m]) -
                  (level[m] != original[m]);
    level[v] = level[m];
    level[m] = '#';
    seenProbe(seen, level, 1);
    // The longest step, such as "35:34,", takes 6 characters, so 8 free ones are enough.
    if (solutionLength + 8 > static_cast<int>(sizeof solution)) return 0;  // never on 6x6 boards
    // A step is written as from:to, so a tile going from cell 14 to cell 8 gives "14:8,".
    solutionLength += putCell(solution + solutionLength, m);
    solution[solutionLength++] = ':';
    solutionLength += putCell(solution + solutionLength, v);
    solution[solutionLength++] = ',';
    slid[m] |= 1ull << v;
    touched |= (1ull << m) | (1ull << v);
    // Counts the filled cell as if it were still empty. After a first slide `difference` is 2 but
    // `counted` is 1, so later slides may bring the difference down to 1, not to 0.
    const int counted = difference - (level[v] != original[v]) + ('#' != original[v]);
    if (counted > best) best = counted;
    ++moves;
  }
  if (!moves) return 0;
  int fixed = 0;
  for (int k = 0; k < kCells; ++k) {
    // Straights and curves that no slide touched are marked as fixed by their lower-case letter,
    // 'H' becoming 'h'.
    if (isTwoPort(level[k]) && level[k] == original[k] && !(touched >> k & 1)) {
      level[k] = static_cast<char>(level[k] - 'A' + 'a');
      ++fixed;
    }
  }
  // A level dropped here has already used its random draws, so it still affects the levels after
  // it.
  if (fixed > 5) return 0;
  char header[96];
  std::snprintf(header, sizeof header, "Level %d (Move:%d,Length:%d,Fixed:%d)\n", number, moves, length, fixed);
  out += header;
  // These arrays have no terminating zero, so each append needs its length.
  out.append(level, kCells).push_back('\n');
  out.append(answer, kCells).push_back('\n');
  out.append(solution, solutionLength).push_back('\n');
  out.append(raw, kCells).append("\n\n");
  return 1;
}

// The text of Levels_6x6_S<s>.txt for one raw file's text.
std::string convertText(const Board* b, Seen* seen, const std::string& text, std::uint64_t seed, int s) {
  // Each file has its own stream, made from the seed and the start cell, so its levels do not
  // depend on the other files.
  tw::Random random(tw::content::mixSeed(seed, static_cast<std::uint64_t>(s)));
  std::string out;
  int number = 1;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // The last line may lack a line end.
    if (end == std::string::npos) end = text.size();
    int length = static_cast<int>(end - at);
    if (length > 0 && text[end - 1] == '\r') --length;
    // Refused lines draw no random numbers, and the level number rises only for kept levels, so
    // numbers have no gaps.
    if (rawOk(text.data() + at, length)) number += convertLevel(b, seen, text.data() + at, random, number, out);
    at = end + 1;
  }
  return out;
}

// Gives an empty text when the file cannot be opened; main treats that and an empty file alike.
std::string readFile(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[1 << 16];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, got);
    std::fclose(f);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_road_c OUT [SEED] | bench_road_c --check [SEED]\n");
    return 2;
  }
  const bool check = std::strcmp(argv[1], "--check") == 0;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 7;
  // Static storage starts zeroed, as the stamps require. The table is shared by all files, with
  // `now` rising on from level to level.
  static Seen seen;  // 300 KB, set up once
  const Board board = makeBoard();
  std::string texts[kCells];
  // All 36 files are read before anything is written, so a missing one stops the run without
  // partial output.
  for (int s = 0; s < kCells; ++s) {
    texts[s] = readFile(std::string(TROTTAWAY_SHIPPED_RESOURCES) + "/road/" + tw::road::rawResourceName(kN, s) +
                        ".txt");
    if (texts[s].empty()) {
      std::fprintf(stderr, "bench_road_c: cannot read %s\n", tw::road::rawResourceName(kN, s).c_str());
      return 1;
    }
  }
  if (!check) {
    for (int s = 0; s < kCells; ++s) {
      const std::string out = convertText(&board, &seen, texts[s], seed, s);
      // A start cell without kept levels gets no file.
      if (out.empty()) continue;
      const std::string path = std::string(argv[1]) + "/" + tw::road::levelFileName(kN, s);
      // Opened for appending, so a second run into the same folder adds its levels after the first
      // run's.
      std::FILE* f = std::fopen(path.c_str(), "ab");
      // fclose is checked as well, because buffered bytes may fail to reach the disk only then.
      if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "bench_road_c: cannot append to %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  tw::road::Convert6x6Options options;
  options.seed = seed;
  // The converter gets its raw files from `texts`, the same strings convertText reads below, and
  // the same seed, so any difference comes from the algorithms.
  const tw::test::CapturedRun ours = tw::test::captureRun([&](const tw::RunSinks& sinks) {
    return std::make_unique<tw::road::Convert6x6Run>(
        [&](const std::string& name) -> std::optional<std::string> {
          for (int s = 0; s < kCells; ++s)
            if (name == tw::road::rawResourceName(kN, s)) return texts[s];
          return std::nullopt;
        },
        options, sinks);
  });
  int differ = 0;
  for (int s = 0; s < kCells; ++s) {
    const std::string c = convertText(&board, &seen, texts[s], seed, s);
    const std::string& fast = ours.text(tw::road::levelFileName(kN, s));
    if (c != fast) {
      ++differ;
      std::printf("%s differs\n", tw::road::levelFileName(kN, s).c_str());
    }
  }
  std::printf("C-style and converter outputs %s (%d levels)\n", differ ? "DIFFER" : "identical", ours.report.written);
  return differ ? 1 : 0;
}
