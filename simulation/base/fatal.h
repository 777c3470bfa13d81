// fatal: the stop for problems the program cannot recover from.
#pragma once

#include <string_view>

namespace kavro {

// Writes the local date and time ("YYYY/MM/DD HH:MM:SS "), the text and a line end to
// standard error, then ends the process with exit status 1.
[[noreturn]] void fatal(std::string_view text);

// Also hands the text of a fatal stop to `show` before the process ends: a program without a
// console shows it to the player that way.
void show_fatal_messages_with(void (*show)(std::string_view text));

}  // namespace kavro
