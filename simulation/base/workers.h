// Parallel work over contiguous index ranges: one worker per interval, the caller waits for all.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "simulation/base/interval.h"

namespace kavro {

// The most workers the setting may ask for.
inline constexpr unsigned most_workers = 256;

// The number of workers from the setting KAVRO_WORKERS (`value`, when it is set): a whole number
// from 1 to most_workers; without it `processors`.
[[nodiscard]] std::expected<unsigned, std::string> workers_from_setting(std::optional<std::string_view> value,
                                                                        unsigned processors);

// The number of workers heavy work is split between, read once: KAVRO_WORKERS when it is set,
// else the logical processors the process may run on. A KAVRO_WORKERS that is not a whole number
// from 1 to 256 stops the program with a message saying so; every executable asks at start.
unsigned worker_count();

// `workers`, or worker_count() for 0: the callers' way of saying "as many as there are".
inline unsigned workers_or_all(unsigned workers) { return workers > 0 ? workers : worker_count(); }

// Divides [0, count) with split_load into `workers` intervals (at least 1, and no more than
// `count` when it is 1 or more, so no worker is woken for nothing) and runs `task` once per interval, with the interval
// and its number, on as many threads at once. Returns when every task has finished; the calling thread runs tasks too.
// An exception thrown by a task is passed on to the caller after all tasks have finished.
void run_workers(std::int64_t count, unsigned workers, const std::function<void(Interval, unsigned worker)>& task);

}  // namespace kavro
