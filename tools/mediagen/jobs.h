// The generator runs its work as independent jobs on a pool of threads.
#pragma once

#include <functional>
#include <vector>

namespace mediagen {

using Job = std::function<void()>;
// Runs every job on up to `threads` threads; rethrows the first failure after all have ended.
void RunJobs(const std::vector<Job>& jobs, unsigned threads);

}  // namespace mediagen
