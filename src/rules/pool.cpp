// Numbered jobs over a few threads, the caller working beside them.
#include "rules/pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

namespace tw {

// What the caller and the helpers share. A round is one run(): the caller sets it up under the lock and each
// helper, woken, works through the jobs beside the caller and reports once it finds none left.
struct WorkerPool::Shared {
  std::mutex mutex;
  std::condition_variable started, finished;
  std::uint64_t round = 0;
  bool closing = false;
  int helpers = 0;
  int helpersDone = 0;
  const std::function<void(int)>* job = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr first;

  void work() {
    for (int i; !stop && (i = next++) < count;) {
      try {
        (*job)(i);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!first) first = std::current_exception();
        stop = true;
      }
    }
  }
};

WorkerPool::WorkerPool(int threads) : shared_(std::make_unique<Shared>()) {
  Shared* s = shared_.get();
  s->helpers = std::max(threads, 1) - 1;
  // Plain threads joined by hand: the browser's standard library has no std::jthread.
  for (int t = 0; t < s->helpers; ++t)
    helpers_.emplace_back([s] {
      for (std::uint64_t seen = 0;;) {
        {
          std::unique_lock lock(s->mutex);
          s->started.wait(lock, [&] { return s->closing || s->round != seen; });
          if (s->closing) return;
          seen = s->round;
        }
        s->work();
        std::lock_guard lock(s->mutex);
        if (++s->helpersDone == s->helpers) s->finished.notify_one();
      }
    });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->closing = true;
  }
  shared_->started.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkerPool::run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  if (helpers_.empty()) {
    for (int i = 0; i < count; ++i) job(i);
    return;
  }
  Shared* s = shared_.get();
  {
    std::lock_guard lock(s->mutex);
    s->job = &job;
    s->count = count;
    s->next = 0;
    s->stop = false;
    s->first = nullptr;
    s->helpersDone = 0;
    ++s->round;
  }
  s->started.notify_all();
  s->work();
  std::unique_lock lock(s->mutex);
  s->finished.wait(lock, [s] { return s->helpersDone == s->helpers; });
  if (s->first) std::rethrow_exception(std::exchange(s->first, nullptr));
}

void runJobs(int count, int threads, const std::function<void(int)>& job) {
  if (count <= 0) return;
  WorkerPool(std::clamp(threads, 1, count)).run(count, job);
}

}  // namespace tw
