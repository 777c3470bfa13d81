// Embedded_file: one file carried inside the executable, generated at build time by the embedding step.
#pragma once

#include <span>
#include <string_view>

namespace kavro {

// A file as the build found it, byte for byte.
struct Embedded_file {
  std::string_view path;       ///< relative, '/'-separated: "simulation/config/config.json", "assets/index.js"
  std::string_view mime_type;  ///< the media type by the file's extension, e.g. "text/javascript"
  std::string_view bytes;      ///< the file's content
};

// The shipped settings tree (simulation/config, simulation/defaults), in the order of a walk that
// visits the entries of every folder in lexical order.
std::span<const Embedded_file> settings_files();

// The built page (frontend/dist), paths relative to the folder holding index.html, same order.
std::span<const Embedded_file> page_files();

}  // namespace kavro
