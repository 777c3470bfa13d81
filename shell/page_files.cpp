// Page file lookup shared by both shells.
#include "shell/page_files.h"

#include <algorithm>

namespace kavro {

// Matches a request path against the embedded files by exact, case-sensitive comparison and
// derives the header value for the file found.
const Embedded_file* find_page_file(std::span<const Embedded_file> page, std::string_view request_path) {
  // "/a.js?v=1" becomes "a.js"; "/?v=1" ends up empty and so gives index.html.
  request_path = request_path.substr(0, request_path.find_first_of("?#"));
  while (request_path.starts_with('/')) request_path.remove_prefix(1);
  if (request_path.empty()) request_path = "index.html";
  const auto found = std::ranges::find(page, request_path, &Embedded_file::path);
  // The pointer refers into the caller's array, which must outlive it.
  return found == page.end() ? nullptr : &*found;
}

std::string content_type_header(const Embedded_file& file) {
  const std::string_view type = file.mime_type;
  const bool text = type.starts_with("text/") || type == "application/json" || type == "image/svg+xml";
  return std::string(type) + (text ? "; charset=utf-8" : "");
}

}  // namespace kavro
