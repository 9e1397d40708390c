// A yardstick for generate-raw: the same depth-first road search written as plain C would write it (one board
// buffer, one output buffer per start cell), each file appended to with one write and synced with fsync, as
// the tool syncs what it appends. Its files must equal the tool's byte for byte.
//   bench_raw_c OUT [N]     appends RawLevels_NxN_S0.txt ... to the folder OUT (N 6 by default, 4 to 8)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxRoads = 10000;

struct Search {
  int n, cells, lastCode, writeAbove, written;
  int around[64][4];
  int count[64];
  char board[65];
  char* out;
  long used;
};

// Extends the road whose last cell p holds code c; 0 once the last road has been written.
int extend(Search* s, int p, int c) {
  if (c == s->lastCode) return 1;
  const int write = c > s->writeAbove;
  for (int k = 0; k < s->count[p]; ++k) {
    const int q = s->around[p][k];
    if (s->board[q] != '#') continue;
    s->board[q] = static_cast<char>(c + 1);
    if (write) {
      std::memcpy(s->out + s->used, s->board, static_cast<size_t>(s->cells));
      s->used += s->cells;
      s->out[s->used++] = '\n';
      if (++s->written == kMaxRoads) return 0;
    }
    const int more = extend(s, q, c + 1);
    s->board[q] = '#';
    if (!more) return 0;
  }
  return 1;
}

int appendAndSync(const char* path, const char* bytes, long size) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  long done = 0;
  while (done < size) {
    const ssize_t w = write(fd, bytes + done, static_cast<size_t>(size - done));
    if (w <= 0) break;
    done += w;
  }
  const int ok = done == size && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_raw_c OUT [N]\n");
    return 2;
  }
  Search s{};
  s.n = argc > 2 ? std::atoi(argv[2]) : 6;
  if (s.n < 4 || s.n > 8) {
    std::fprintf(stderr, "bench_raw_c: N must be 4 to 8\n");
    return 2;
  }
  mkdir(argv[1], 0777);
  s.cells = s.n * s.n;
  s.lastCode = s.cells + 57;
  s.writeAbove = (s.n - 2) * (s.n - 2) + 65;
  for (int v = 0; v < s.cells; ++v) {
    const int candidates[4] = {v + 1, v - 1, v + s.n, v - s.n};
    s.count[v] = 0;
    for (int m : candidates) {
      const int sameRow = m / s.n == v / s.n && (m - v == 1 || v - m == 1);
      const int sameColumn = m % s.n == v % s.n && (m - v == s.n || v - m == s.n);
      if (m >= 0 && m < s.cells && (sameRow || sameColumn)) s.around[v][s.count[v]++] = m;
    }
  }
  s.out = static_cast<char*>(std::malloc(static_cast<size_t>(kMaxRoads) * (s.cells + 1)));
  char path[4096];
  for (int start = 0; start < s.cells; ++start) {
    std::memset(s.board, '#', static_cast<size_t>(s.cells));
    s.board[start] = 'A';
    s.written = 0;
    s.used = 0;
    extend(&s, start, 'A');
    std::snprintf(path, sizeof path, "%s/RawLevels_%dx%d_S%d.txt", argv[1], s.n, s.n, start);
    if (!appendAndSync(path, s.out, s.used)) {
      std::fprintf(stderr, "bench_raw_c: cannot append to %s\n", path);
      return 1;
    }
  }
  std::free(s.out);
  return 0;
}
