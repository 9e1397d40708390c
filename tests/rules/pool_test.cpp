// The worker pool: every job of every round runs once, whatever the number of threads, a pool keeps working
// after a job throws, and one thread runs the jobs in order on the caller.
#include "rules/pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(WorkerPool, EveryJobOfEveryRoundRunsOnce) {
  for (int threads : {1, 2, 5}) {
    WorkerPool pool(threads);
    for (int round = 0; round < 300; ++round) {
      const int count = round % 17;  // rounds of no job, of fewer jobs than threads, and of many
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
      pool.run(count, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(runs[static_cast<std::size_t>(i)], 1) << threads << " threads, round " << round << ", job " << i;
    }
  }
}

TEST(WorkerPool, AThrowingJobIsRethrownAndThePoolGoesOn) {
  WorkerPool pool(4);
  for (int round = 0; round < 20; ++round) {
    EXPECT_THROW(pool.run(64,
                          [](int i) {
                            if (i == 10) throw std::runtime_error("job 10");
                          }),
                 std::runtime_error);
    std::atomic<int> done{0};
    pool.run(64, [&](int) { ++done; });
    EXPECT_EQ(done, 64) << "round " << round;
  }
  EXPECT_THROW(runJobs(3, 1, [](int) { throw std::logic_error("one thread"); }), std::logic_error);
}

TEST(WorkerPool, OneThreadRunsTheJobsInOrderOnTheCaller) {
  WorkerPool pool(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> order;
  pool.run(5, [&](int i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace tw
