// Quiet_trace: the month's trace sent nowhere while a benchmark or a test plays months.
#pragma once

namespace kavro {

// A `Quiet_trace` sends standard output and standard error to the null device while it lives and
// puts both back when it goes: the trace of every month would flood the output.
class Quiet_trace {
 public:
  Quiet_trace();
  ~Quiet_trace();
  Quiet_trace(const Quiet_trace&) = delete;
  Quiet_trace& operator=(const Quiet_trace&) = delete;

 private:
  int out_;
  int err_;
};

}  // namespace kavro
