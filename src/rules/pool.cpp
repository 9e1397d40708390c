// Numbered jobs over a few threads, the caller working beside them.
#include "rules/pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tw {

void runJobs(int count, int threads, const std::function<void(int)>& job) {
  if (count <= 0) return;
  const int workers = std::clamp(threads, 1, count);
  if (workers == 1) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr first;
  std::mutex failure;
  auto work = [&] {
    for (int i; !stop && (i = next++) < count;) {
      try {
        job(i);
      } catch (...) {
        std::lock_guard lock(failure);
        if (!first) first = std::current_exception();
        stop = true;
      }
    }
  };
  // Plain threads joined by hand: the browser's standard library has no std::jthread.
  std::vector<std::thread> helpers;
  for (int t = 1; t < workers; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  if (first) std::rethrow_exception(first);
}

}  // namespace tw
