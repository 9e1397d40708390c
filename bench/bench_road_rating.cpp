// Road rating reach: rates every record of the batch files given with the fewest-slides search at a bound
// of layouts, and prints how many it rated exactly (and how many within three slides) and how long it took.
// "bench_road_rating BOUND [--known] FILE..."; the collection maker uses kRatingLayouts and, as --known does,
// the record's own count of slides as a way known to join the road.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/road_collections.h"
#include "rules/road_rating.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_road_rating BOUND FILE...\n");
    return 2;
  }
  const std::size_t bound = std::strtoull(argv[1], nullptr, 10);
  const bool known = std::string(argv[2]) == "--known";
  std::vector<tw::road::LevelRecord> records;
  for (int i = known ? 3 : 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tw::road::BatchRecords batch = tw::road::readBatchRecords(argv[i], text.str());
    for (auto& r : batch.records) records.push_back(std::move(r));
  }
  const auto start = std::chrono::steady_clock::now();
  int exact = 0, longest = 0;
  long slides = 0;
  for (const auto& r : records) {
    int n = 0;
    while ((n + 1) * (n + 1) <= static_cast<int>(r.layout.size())) ++n;
    const tw::road::SlideRating rating = tw::road::rateSlides(r.layout, tw::Grid::square(n), bound,
                                                              known ? r.moves : -1);
    if (rating.fewest >= 0) {
      ++exact;
      slides += rating.fewest;
      longest = std::max(longest, rating.fewest);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu records, %d rated exactly (%.1f %%), mean %.2f slides, longest %d, %.2f s on one thread\n",
              records.size(), exact, records.empty() ? 0.0 : 100.0 * exact / static_cast<double>(records.size()),
              exact ? static_cast<double>(slides) / exact : 0.0, longest, seconds);
}
