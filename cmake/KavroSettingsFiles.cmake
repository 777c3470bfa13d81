# The library kavro_settings_files: the shipped settings tree, embedded byte for byte.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/KavroEmbed.cmake)

cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH kavro_source_root)
kavro_embed_files(kavro_settings_files
  FUNCTION settings_files
  ROOT ${kavro_source_root}
  FILES simulation/config/config.json simulation/config/sim_config.json simulation/defaults/company.json
        simulation/defaults/decisions.json simulation/defaults/rules.json)
