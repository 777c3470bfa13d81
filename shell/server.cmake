# The parts of the shells that need neither a window toolkit nor the built page: the page lookup,
# the worker pool and kavro-web's HTTP server. The shells build on them, and so does the HTTP
# fuzz target, which is built without the shells.
set(kavro_shell_dir ${CMAKE_CURRENT_LIST_DIR})

add_library(kavro_shell_base STATIC ${kavro_shell_dir}/page_files.cpp ${kavro_shell_dir}/worker_pool.cpp)
target_link_libraries(kavro_shell_base PUBLIC kavro_service Threads::Threads)

add_library(kavro_http_server STATIC ${kavro_shell_dir}/web/web_server.cpp ${kavro_shell_dir}/web/connection_server.cpp
            ${kavro_shell_dir}/web/exchange_stream.cpp ${kavro_shell_dir}/web/request_framing.cpp)
target_link_libraries(kavro_http_server PUBLIC kavro_shell_base kavro_platform cpp_httplib)
