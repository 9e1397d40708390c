// The one worker pool of the generators and converters: numbered jobs spread over threads, each job
// writing only its own result, so what comes out never depends on how many threads ran it.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace tw {

// Threads kept for the pool's life, so that a run of many small batches starts its threads once.
class WorkerPool {
 public:
  // `threads` counts the calling thread, which works beside the others in run(); 1 or less starts none.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs job(i) for every i in [0, count) and returns when all are done. Jobs are taken in order by whichever
  // thread is free; a job must touch only what belongs to its number. The first exception a job throws is
  // rethrown here once every thread stops.
  void run(int count, const std::function<void(int)>& job);

 private:
  struct Shared;
  std::unique_ptr<Shared> shared_;
  std::vector<std::thread> helpers_;
};

// One batch on a pool of its own: up to `threads` threads, at most one a job.
void runJobs(int count, int threads, const std::function<void(int)>& job);

}  // namespace tw
