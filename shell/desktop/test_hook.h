// The smoke tests' hook into the desktop window, switched on by the environment variable KAVRO_TEST_SCRIPT.
#pragma once

#include <webkit2/webkit2.h>

namespace kavro {

// When KAVRO_TEST_SCRIPT holds the body of an async JavaScript function, runs it in the page once
// the page has loaded and writes "KAVRO_TEST_SCRIPT result: <JSON>" (or "... error: <text>") to
// standard output; the page's console then goes to standard error. Without the variable it does
// nothing.
void install_test_hook(WebKitWebView* view);

}  // namespace kavro
