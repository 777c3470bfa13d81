// The window shell: the one platform-specific piece between start-up and the page.
#pragma once

#include "shell/application.h"
#include "simulation/base/status.h"

namespace kavro {

// Opens the application's window, serves its page from memory (index.html at the root), calls
// App's start-up hook with the shell's context, publishes App's methods (each call served on a
// thread of its own) and the enumerations to the page, and returns when the window has been closed
// or the process was asked to stop (SIGINT, SIGTERM). Fails when the window cannot be opened.
[[nodiscard]] Status run_window_shell(const Application& application);

}  // namespace kavro
