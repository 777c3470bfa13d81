# kavro_embed_files(): turns files into a static library of generated Embedded_file entries.
#
#   kavro_embed_files(<target> FUNCTION <name> ROOT <folder> [FILES <relative path>...] [FOLDERS <relative path>...]
#                     [DEPENDS <target or file>...])
#
# FUNCTION names the generated accessor declared in cmake/embed/embedded_files.h. The output is
# regenerated when a file named in FILES or anything in DEPENDS changes. A folder's content is only
# known after it has been built (it may not even exist when the build is configured), so name the
# target that builds it and a file it touches on every build (a stamp) in DEPENDS.
include_guard(GLOBAL)

add_executable(kavro_embed_tool ${CMAKE_CURRENT_LIST_DIR}/embed/embed_files.cpp)
target_compile_features(kavro_embed_tool PRIVATE cxx_std_23)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH kavro_embed_root)
set(KAVRO_EMBED_SOURCE_ROOT ${kavro_embed_root} CACHE INTERNAL "include root of embedded_files.h")

function(kavro_embed_files target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FUNCTION;ROOT" "FILES;FOLDERS;DEPENDS")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  list(TRANSFORM arg_FILES PREPEND ${arg_ROOT}/ OUTPUT_VARIABLE inputs)
  add_custom_command(OUTPUT ${output}
    COMMAND kavro_embed_tool ${output} ${arg_FUNCTION} ${arg_ROOT} ${arg_FILES} ${arg_FOLDERS}
    DEPENDS kavro_embed_tool ${inputs} ${arg_DEPENDS}
    COMMENT "Embedding ${arg_ROOT}"
    VERBATIM)
  add_library(${target} STATIC ${output})
  target_include_directories(${target} PUBLIC ${KAVRO_EMBED_SOURCE_ROOT})
  target_compile_features(${target} PUBLIC cxx_std_20)
  # Long string literals are the point of these sources.
  target_compile_options(${target} PRIVATE -Wno-overlength-strings)
endfunction()
