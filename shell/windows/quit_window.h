// The small native window shown while the game plays in the default browser.
#pragma once

namespace kavro::windows {

// Shows "Kavro is running" with a Quit button and returns when the player quits or closes it.
// False when the window could not be made.
bool run_quit_window();

}  // namespace kavro::windows
