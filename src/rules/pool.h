// The one worker pool of the generators and converters: numbered jobs spread over threads, each job
// writing only its own result, so what comes out never depends on how many threads ran it.
#pragma once

#include <functional>

namespace tw {

// Runs job(i) for every i in [0, count) on up to `threads` threads (the calling thread is one of them) and
// returns when all are done. Jobs are taken in order by whichever thread is free; a job must touch only
// what belongs to its number. The first exception a job throws is rethrown here once every thread stops.
void runJobs(int count, int threads, const std::function<void(int)>& job);

}  // namespace tw
