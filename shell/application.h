// Application: everything start-up hands to a shell (window settings, page, App, its calls, enumerations).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cmake/embed/embedded_files.h"

namespace kavro {

class App;
class Method_table;

// A colour on the 0 to 255 scale, alpha included.
struct Rgba {
  std::uint8_t red = 0;    ///< red share
  std::uint8_t green = 0;  ///< green share
  std::uint8_t blue = 0;   ///< blue share
  std::uint8_t alpha = 0;  ///< opacity: 0 transparent, 255 opaque
};

// The window the desktop shell opens.
struct Window_settings {
  std::string title;   ///< window title
  int width = 0;       ///< initial width in pixels
  int height = 0;      ///< initial height in pixels
  int min_width = 0;   ///< smallest width the player can resize to
  int min_height = 0;  ///< smallest height the player can resize to
  Rgba background;     ///< colour behind the page
};

// One named value of an enumeration published to the page.
struct Enumeration_value {
  std::int64_t Value = 0;  ///< the number the records carry
  std::string TSName;      ///< the name the page uses
};

// An enumeration published to the page's record definitions.
struct Enumeration {
  std::string name;                       ///< e.g. "Finance_entry_group"
  std::vector<Enumeration_value> values;  ///< in the order of their values
};

// What a shell runs: the window, the page, the bound object and the published enumerations.
struct Application {
  Window_settings window;                 ///< window settings
  std::span<const Embedded_file> page;    ///< the page tree, index.html at its root
  App& app;                               ///< the bound object; its start-up hook gets the shell's context
  const Method_table& methods;            ///< App's published methods
  std::vector<Enumeration> enumerations;  ///< published to the page next to App
};

// The game's application: window "Kavro" 1440x900 (at least 1000x400), the embedded page, the
// finance entry groups.
Application kavro_application(App& app, const Method_table& methods);

}  // namespace kavro
