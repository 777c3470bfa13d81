// Quiet_trace: both standard streams on the null device for a while.
#include "tests/support/quiet_trace.h"

#include <unistd.h>
#include <cstdio>

namespace kavro {
namespace {

#ifdef _WIN32
constexpr const char* null_device = "NUL";
#else
constexpr const char* null_device = "/dev/null";
#endif

}  // namespace

Quiet_trace::Quiet_trace() : out_(dup(1)), err_(dup(2)) {
  std::fflush(stdout);
  std::fflush(stderr);
  (void)std::freopen(null_device, "w", stdout);
  (void)std::freopen(null_device, "w", stderr);
}

Quiet_trace::~Quiet_trace() {
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(out_, 1);
  dup2(err_, 2);
  close(out_);
  close(err_);
}

}  // namespace kavro
