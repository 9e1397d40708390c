// Road tools speed: the plain list-based batch shuffle beside the hash-set one on the same 2,000 raw 6x6
// paths and seed (outputs must be identical), then the raw path generator and a whole 6x6 batch run.
// "bench_road literal [R]" or "bench_road ours [R]" converts the 2,000 paths R times (default 1) with one
// of them only, so that two whole processes can be timed against each other from outside.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "oracles/literal_batch.h"
#include "oracles/run_capture.h"
#include "rules/road_batch.h"
#include "rules/road_raw_paths.h"
#include "rules/road_runs.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// 2,000 raw paths spread over the 36 start cells: every 178th road of each cell's file.
std::vector<std::string> samplePaths(const std::vector<std::string>& raw) {
  std::vector<std::string> paths;
  // Consecutive k visit the 36 files in turn, and k / 36 picks the road within a file. A road
  // takes 37 characters with its line end, hence the factor 37. The last k, 1999, reads road 55 *
  // 178 = 9,790 of file 19, still inside the 10,000 roads of a file.
  for (int k = 0; paths.size() < 2000; ++k) {
    const std::string& text = raw[k % 36];
    paths.push_back(text.substr(static_cast<std::size_t>(k / 36) * 178 * 37, 36));
  }
  return paths;
}

// Each call starts its own random stream from seed 7 and passes it through all paths in order, so
// one extra draw in either converter shifts every later level. The space for results is reserved
// before the clock starts, and `seconds` is overwritten, not added to.
template <class Convert>
std::vector<tw::road::LevelResult> convertAll(const std::vector<std::string>& paths, Convert convert, double& seconds) {
  const tw::road::LevelRules rules = tw::road::convert6x6Rules();
  tw::Random random(7);
  std::vector<tw::road::LevelResult> results;
  results.reserve(paths.size());
  const auto start = Clock::now();
  for (const std::string& path : paths) results.push_back(convert(path, rules, random));
  seconds = secondsSince(start);
  return results;
}

// Records are compared through their printed text, so a difference that batchRecordText does not
// print goes unnoticed here.
bool same(const tw::road::LevelResult& a, const tw::road::LevelResult& b) {
  return a.verdict == b.verdict && tw::road::batchRecordText(a.record) == tw::road::batchRecordText(b.record);
}

}  // namespace

int main(int argc, char** argv) {
  auto start = Clock::now();
  std::vector<std::string> raw;
  // The index in `raw` is the start cell; both samplePaths and the loader below rely on this
  // order.
  for (int s = 0; s < 36; ++s) raw.push_back(tw::road::rawPathsFrom(6, s));
  const double generateSeconds = secondsSince(start);

  const std::vector<std::string> paths = samplePaths(raw);
  if (argc > 1) {
    const std::string mode = argv[1];
    if (mode != "literal" && mode != "ours") {
      std::fprintf(stderr, "bench_road: the mode is 'literal' or 'ours', not '%s'\n", argv[1]);
      return 2;
    }
    // atoi gives 0 for text that is no number, which max turns into one round.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    double seconds = 0, total = 0;
    std::size_t levels = 0;
    for (int r = 0; r < rounds; ++r) {
      // Every round reseeds inside convertAll, so R rounds repeat exactly the same work and the
      // total grows evenly with R.
      const auto results = mode == "literal" ? convertAll(paths, tw::road::literalConvertLevel, seconds)
                                             : convertAll(paths, tw::road::convertLevel, seconds);
      levels += results.size();
      total += seconds;
    }
    std::printf("%s: %zu levels in %.1f ms\n", mode.c_str(), levels, total * 1e3);
    return 0;
  }
  double literalSeconds = 0, fastSeconds = 0;
  const auto literal = convertAll(paths, tw::road::literalConvertLevel, literalSeconds);
  const auto fast = convertAll(paths, tw::road::convertLevel, fastSeconds);
  int mismatches = 0, kept = 0;
  long slides = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The counter rises only when the results differ, because && skips its right side otherwise;
    // only the first differing path is printed.
    if (!same(literal[i], fast[i]) && ++mismatches == 1) std::printf("first difference: %s\n", paths[i].c_str());
    kept += fast[i].verdict == tw::road::LevelVerdict::Kept;
    // Slides are summed over every path, kept or not, and divided by the number of paths below.
    slides += fast[i].record.moves;
  }
  std::printf("6x6 batch shuffle, %zu raw paths, seed 7: %d kept, %.1f slides a level\n", paths.size(), kept,
              static_cast<double>(slides) / paths.size());
  std::printf("  plain lists: %8.1f ms\n  hash sets:   %8.1f ms\n  ratio:       %8.1f\n", literalSeconds * 1e3,
              fastSeconds * 1e3, literalSeconds / fastSeconds);
  std::printf("  outputs %s\n", mismatches ? "DIFFER" : "identical");

  std::printf("raw path generator, 36 files of 10,000 roads: %.1f ms\n", generateSeconds * 1e3);

  // Stands in for the resource files: it hands the batch run the roads generated above, so no file
  // reading enters its time.
  auto load = [&](const std::string& name) -> std::optional<std::string> {
    for (int s = 0; s < 36; ++s)
      if (name == tw::road::rawResourceName(6, s)) return raw[s];
    return std::nullopt;
  };
  for (int threads : {1, 2}) {
    // Restarted for each thread count; the time is read only when the line is printed, after the
    // run has finished.
    start = Clock::now();
    tw::road::Convert6x6Options options;
    options.seed = 7;
    options.threads = threads;
    const tw::test::CapturedRun out = tw::test::captureRun(
        [&](const tw::RunSinks& sinks) { return std::make_unique<tw::road::Convert6x6Run>(load, options, sinks); });
    std::printf("whole 6x6 batch over those 360,000 paths on %d thread%s: %.2f s, %d levels written\n", threads,
                threads > 1 ? "s" : "", secondsSince(start), out.report.written);
  }
  // Only the comparison of the two converters decides the exit code, not the batch runs.
  return mismatches ? 1 : 0;
}
