# nlohmann_json for the Windows build: Debian's header-only package, without the rest of /usr/include.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(nlohmann_json_include ${CMAKE_BINARY_DIR}/host-headers/nlohmann_json)
  file(MAKE_DIRECTORY ${nlohmann_json_include})
  file(CREATE_LINK /usr/include/nlohmann ${nlohmann_json_include}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${nlohmann_json_include})
endif()
set(nlohmann_json_VERSION 3.11.2)
