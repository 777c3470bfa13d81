// UTF-8 and the UTF-16 of the Windows API: the program's text is UTF-8, the system's is UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kavro::windows {

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// One argument of a command line, quoted so that CommandLineToArgvW (and so every program built
// with the usual runtimes) reads it back unchanged.
std::wstring quoted_argument(std::wstring_view argument);

}  // namespace kavro::windows
