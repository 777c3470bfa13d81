// Looking up the embedded page's files by request path, and the Content-Type they are served with.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cmake/embed/embedded_files.h"

namespace kavro {

// The page file a request path names: "/" (or "") is index.html, any other path the file at that
// path; the query and fragment are ignored. Null when there is no such file.
const Embedded_file* find_page_file(std::span<const Embedded_file> page, std::string_view request_path);

// The Content-Type header value: the file's media type, with the UTF-8 charset for text.
std::string content_type_header(const Embedded_file& file);

}  // namespace kavro
