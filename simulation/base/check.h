// KAVRO_CHECK and KAVRO_DCHECK: loud stops for programmer errors, never for bad input.
#pragma once

namespace kavro::check_detail {

// Writes "<file>:<line>: check failed: <condition>: <message>" to standard error and aborts, so
// a debugger or a sanitizer shows the stack of the broken promise.
[[noreturn]] void fail(const char* file, int line, const char* condition, const char* message);

}  // namespace kavro::check_detail

// A promise of the code itself (a non-empty list, a count that cannot be 0). Bad input from the
// page or a settings file is an error value, never a check.
#define KAVRO_CHECK(condition, message) \
  ((condition) ? static_cast<void>(0) : ::kavro::check_detail::fail(__FILE__, __LINE__, #condition, message))

// The same, checked in debug builds and builds made with KAVRO_DEBUG_CHECKS (the sanitizer and
// fuzz presets); release builds skip the test. The condition must have no effects of its own.
#if !defined(NDEBUG) || defined(KAVRO_DEBUG_CHECKS)
#define KAVRO_DCHECK(condition, message) KAVRO_CHECK(condition, message)
#else
#define KAVRO_DCHECK(condition, message) static_cast<void>(sizeof(static_cast<bool>(condition)))
#endif
