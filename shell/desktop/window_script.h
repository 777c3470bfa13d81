// The script the desktop window runs at document start: window.main with App's stubs and the enumerations.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "shell/application.h"

namespace kavro {

// Defines window.main.App with one stub per method name: the stub posts {method, args} to the
// script message handler `handler` and resolves to the answer's JSON text, or rejects with the
// service's error text. After pagehide or beforeunload the stubs reject new calls, since a call in
// flight across a reload can hang the web process. Each enumeration becomes a frozen
// window.main.<name> object mapping names to values.
std::string window_main_script(std::span<const std::string> method_names, std::span<const Enumeration> enumerations,
                               std::string_view handler);

}  // namespace kavro
