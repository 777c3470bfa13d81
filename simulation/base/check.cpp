// The stop behind KAVRO_CHECK and KAVRO_DCHECK.
#include "simulation/base/check.h"

#include <cstdio>
#include <cstdlib>

namespace kavro::check_detail {

void fail(const char* file, int line, const char* condition, const char* message) {
  std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", file, line, condition, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace kavro::check_detail
