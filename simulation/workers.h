// Parallel work over contiguous index ranges: one worker per interval, the caller waits for all.
#pragma once

#include <cstdint>
#include <functional>

#include "simulation/records/interval.h"

namespace kavro {

// The number of logical processors available to the process, read once.
unsigned worker_count();

// Divides [0, count) with split_load into `workers` intervals (at least 1) and runs `task`
// once per interval, with the interval and its number, on as many threads at once. Returns
// when every task has finished; the calling thread runs tasks too. An exception thrown by a
// task is passed on to the caller after all tasks have finished.
void run_workers(std::int64_t count, unsigned workers, const std::function<void(Interval, unsigned worker)>& task);

}  // namespace kavro
