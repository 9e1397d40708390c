// Depth-first road search on one board buffer, a cell set on the way down and cleared on the way back;
// the search of a start cell ends as soon as its last road is written, since nothing after it is.
#include "rules/road_raw_paths.h"

#include <algorithm>
#include <cassert>

#include "rules/grid.h"

namespace tw::road {

namespace {

class RoadSearch {
 public:
  RoadSearch(int n, int maxRoads, std::string& out)
      : around_(Grid::square(n)),
        cells_(n * n),
        lastCode_(n * n + 57),
        writeAbove_((n - 2) * (n - 2) + 65),
        maxRoads_(maxRoads),
        out_(out) {}

  void run(int start) {
    board_.assign(cells_, '#');
    board_[start] = 'A';
    written_ = 0;
    if (maxRoads_ > 0) extend(start, 'A');
  }

 private:
  // Extends the road whose last cell p holds code c; false once the last road has been written.
  bool extend(int p, int c) {
    if (c == lastCode_) return true;
    const bool write = c > writeAbove_;
    for (int q : around_[p]) {
      if (board_[q] != '#') continue;
      board_[q] = static_cast<char>(c + 1);
      if (write) {
        out_.append(board_);
        out_.push_back('\n');
        if (++written_ == maxRoads_) return false;
      }
      const bool more = extend(q, c + 1);
      board_[q] = '#';
      if (!more) return false;
    }
    return true;
  }

  const NeighbourTable around_;  // right, left, down, up: the order roads are listed in
  int cells_, lastCode_, writeAbove_, maxRoads_;
  std::string& out_;
  std::string board_;
  int written_ = 0;
};

}  // namespace

std::string rawPathsFrom(int n, int start, int maxRoads) {
  assert(n >= 2 && n <= 8 && start >= 0 && start < n * n);
  std::string out;
  out.reserve(static_cast<std::size_t>(std::clamp(maxRoads, 0, kMaxRawRoads)) * (n * n + 1));
  RoadSearch(n, maxRoads, out).run(start);
  return out;
}

std::string rawPathFileName(int n, int start) {
  const std::string side = std::to_string(n);
  return "RawLevels_" + side + "x" + side + "_S" + std::to_string(start) + ".txt";
}

std::string startPointLogLine(int n, int start) {
  std::string board(n * n, '#');
  board[start] = 'A';
  return "Start Point:" + std::to_string(start) + ",data=" + board;
}

}  // namespace tw::road
