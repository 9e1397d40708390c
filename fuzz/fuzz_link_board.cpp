// The link board driven by random touches and setup taps. Dots stay where they are until a setup tap, every
// segment joins two neighbouring cells, and no two segments join the same cells. Strokes drawn from dots also
// keep every segment on cells of its own letter or empty ones, so lines of two colours never cross, as long as
// every segment runs from a dot of its letter. The line rules can leave segments behind that run from no dot
// (a stroke that reaches the partner, goes on over empty cells and comes back to its first dot takes back only
// the first segment); once there are such segments, another colour may take their empty cells, and erasing
// their colour empties whatever cells they lie on, so the lines are no longer kept apart. Any order of touches
// does not keep them apart either: a stroke anchored by its first move on the middle of a line forks it, and a
// later cut can leave the fork over another colour.
// Input: a first byte (bit 0: the editors' status rule; bit 1: strokes from dots), a link board string (up to 9 x 9; any character
// but a dot "A" to "P" is read as an empty cell), a line feed,
// then two bytes a move: its kind (down, moved, release, setup) with the setup value, and its cell (one past
// the board included).
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rules/grid.h"
#include "rules/link_board.h"
#include "rules/link_lines.h"

namespace {

constexpr std::size_t kMaxBoard = 81;
constexpr std::string_view kSetupValues = "ABCDEFGHIJKLBWz#";

// Checks the board; true when some segment runs from no dot of its letter.
bool checkBoard(const tw::link::LinkBoard& board, std::string_view dots, bool setup, bool letters,
                std::string_view start) {
  const tw::link::LinkState& s = board.state();
  const int n = s.Dimension;
  fuzz::require(s.GameData.size() == start.size(), "the board keeps its size", start);
  if (!setup) {
    for (std::size_t k = 0; k < dots.size(); ++k) {
      const bool dot = tw::link::isUpper(dots[k]);
      fuzz::require(dot == tw::link::isUpper(s.GameData[k]) && (!dot || dots[k] == s.GameData[k]),
                    "dots never change and no dot appears", s.GameData);
    }
  }
  // The segments that run from a dot: reached from a dot of their letter, one segment after another.
  const std::vector<tw::link::Segment>& segments = board.segments();
  std::vector<bool> fromDot(segments.size(), false);
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < segments.size(); ++i) {
      if (fromDot[i]) continue;
      const tw::link::Segment& seg = segments[i];
      bool reached = s.GameData[static_cast<std::size_t>(seg.from)] == seg.letter;
      for (std::size_t j = 0; j < segments.size() && !reached; ++j)
        reached = fromDot[j] && segments[j].to == seg.from && segments[j].letter == seg.letter;
      if (reached) fromDot[i] = grew = true;
    }
  }
  std::set<std::pair<int, int>> joined;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const tw::link::Segment& seg = segments[i];
    fuzz::require(tw::Grid::square(n).areNeighbours(seg.from, seg.to), "a segment joins neighbouring cells",
                  s.GameData);
    for (int cell : {seg.from, seg.to})
      if (const char c = s.GameData[static_cast<std::size_t>(cell)]; letters)
        fuzz::require(c == tw::link::kEmpty || tw::link::toUpper(c) == seg.letter,
                      "a segment's cells carry its letter or none", s.GameData);
    const auto pair = std::minmax(seg.from, seg.to);
    fuzz::require(joined.insert(pair).second, "no two segments join the same two cells", s.GameData);
  }
  return std::find(fromDot.begin(), fromDot.end(), false) != fromDot.end();
}

}  // namespace

// Strokes as a finger draws them from a dot: down on the dot and moved onto it, then onto neighbouring cells,
// then up, at the latest on the partner dot. Two bytes a step: the first byte's low bit starts a new stroke on
// the dot that the second picks;
// otherwise the second byte moves on by its low two bits (right, left, down, up) or, with bit 2, lifts.
std::vector<tw::link::Move> strokesFromDots(const std::string& board, std::string_view steps) {
  using Kind = tw::link::Move::Kind;
  const int n = tw::link::boardSide(board.size());
  const tw::Grid grid = tw::Grid::square(n);
  std::vector<int> dots;
  for (int k = 0; k < static_cast<int>(board.size()); ++k)
    if (tw::link::isUpper(board[static_cast<std::size_t>(k)])) dots.push_back(k);
  std::vector<tw::link::Move> out;
  int at = -1, from = -1;
  while (steps.size() >= 2 && !dots.empty()) {
    const unsigned first = fuzz::takeByte(steps), second = fuzz::takeByte(steps);
    if ((first & 1) || at < 0) {
      if (at >= 0) out.push_back({Kind::Release});
      at = from = dots[second % dots.size()];
      out.push_back({Kind::Down, at});
      out.push_back({Kind::Moved, at});
    } else if (second & 4) {
      out.push_back({Kind::Release});
      at = -1;
    } else if (int next = grid.neighbour(at, tw::kDirections[second % 4]); next >= 0) {
      out.push_back({Kind::Moved, next});
      // The finger lifts on the partner dot: a stroke that goes on from it is what the line rules let leave
      // segments behind.
      const bool partner = next != from &&
                           board[static_cast<std::size_t>(next)] == board[static_cast<std::size_t>(from)];
      at = partner ? -1 : next;
      if (partner) out.push_back({Kind::Release});
    }
  }
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view in = fuzz::text(data, size);
  const unsigned flags = fuzz::takeByte(in);
  const std::size_t end = in.find('\n');
  std::string text(in.substr(0, std::min(end, kMaxBoard)));
  std::string_view moves = end == std::string_view::npos ? std::string_view() : in.substr(end + 1);
  const int n = tw::link::boardSide(text.size());
  text.resize(static_cast<std::size_t>(n * n));
  // A puzzle as the player and the editors start from: dots of the letter table and empty cells.
  for (char& c : text)
    if (!tw::link::isUpper(c) || tw::link::colourIndex(c) < 0) c = tw::link::kEmpty;
  const auto rule = (flags & 1) ? tw::link::StatusRule::Always : tw::link::StatusRule::WhileIncomplete;
  tw::link::LinkBoard board(text, rule);
  std::string dots = text;
  bool setup = false;
  using Kind = tw::link::Move::Kind;
  if (flags & 2) {
    // Strokes from dots never cross another colour's line while every segment runs from a dot.
    bool leftBehind = false;
    for (const tw::link::Move& move : strokesFromDots(text, moves)) {
      if (auto applied = tw::link::apply(board, move)) board = applied->board;
      leftBehind |= checkBoard(board, dots, false, !leftBehind, text);
    }
    return 0;
  }
  while (moves.size() >= 2) {
    const unsigned how = fuzz::takeByte(moves);
    const int cell = static_cast<int>(fuzz::takeByte(moves)) % (n * n + 1);
    tw::link::Move move{static_cast<Kind>(how % 4), cell, kSetupValues[(how >> 2) % kSetupValues.size()],
                        (how & 0x80) ? tw::link::Editor::Road : tw::link::Editor::Link};
    auto applied = tw::link::apply(board, move);
    if (!applied) {
      fuzz::require(move.kind != Kind::Release, "a release is always taken", text);
      continue;
    }
    setup |= move.kind == Kind::Setup;
    board = applied->board;
    checkBoard(board, dots, setup, false, text);
  }
  return 0;
}
