# zstd and xxHash for the Windows build. Debian ships neither for mingw-w64: zstd's library is
# compiled from the C sources that scripts/install-deps.sh puts in /usr/local/src/zstd (the same
# format as Debian's libzstd on Linux), and xxHash is Debian's header, inlined.
set(kavro_zstd_source /usr/local/src/zstd/lib)
if(NOT EXISTS ${kavro_zstd_source}/zstd.h)
  message(FATAL_ERROR "zstd's sources are missing in ${kavro_zstd_source}: run scripts/install-deps.sh")
endif()
enable_language(C)
file(GLOB kavro_zstd_sources ${kavro_zstd_source}/common/*.c ${kavro_zstd_source}/compress/*.c
     ${kavro_zstd_source}/decompress/*.c)
add_library(kavro_zstd STATIC ${kavro_zstd_sources})
# Without threads (a save compresses on one thread) and without the Linux-only assembly decoder.
target_compile_definitions(kavro_zstd PRIVATE ZSTD_DISABLE_ASM XXH_NAMESPACE=ZSTD_)
target_include_directories(kavro_zstd SYSTEM PUBLIC ${kavro_zstd_source})
# Its own code, not held to this project's warnings.
target_compile_options(kavro_zstd PRIVATE -w)

set(kavro_xxhash_include ${CMAKE_BINARY_DIR}/host-headers/xxhash)
file(MAKE_DIRECTORY ${kavro_xxhash_include})
file(CREATE_LINK /usr/include/xxhash.h ${kavro_xxhash_include}/xxhash.h SYMBOLIC)
add_library(kavro_xxhash INTERFACE)
target_include_directories(kavro_xxhash SYSTEM INTERFACE ${kavro_xxhash_include})
target_compile_definitions(kavro_xxhash INTERFACE XXH_INLINE_ALL)

add_library(kavro_save_libraries INTERFACE)
target_link_libraries(kavro_save_libraries INTERFACE kavro_zstd kavro_xxhash)
