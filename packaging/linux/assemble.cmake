# Run as `cmake -DSOURCE_DIR=... -DOUTPUT_DIR=... -P assemble.cmake`: writes the Debian package's
# documents into OUTPUT_DIR: `copyright` (Kavro's notice, then the licence of every part built into
# the programs), `changelog.gz` and the manual pages, `man/*.1.gz` (compressed as Debian policy
# asks: best compression, no name or time stamp, so the same sources give the same package).
set(licences
  "cpp-httplib" "${SOURCE_DIR}/third_party/cpp-httplib/LICENSE"
  "nlohmann/json" "/usr/share/doc/nlohmann-json3-dev/copyright"
  "Svelte" "${SOURCE_DIR}/frontend/node_modules/svelte/LICENSE.md"
  "Nunito font" "${SOURCE_DIR}/frontend/node_modules/@fontsource/nunito/LICENSE")

file(READ "${SOURCE_DIR}/packaging/linux/copyright-header" copyright)
while(licences)
  list(POP_FRONT licences name file)
  file(READ "${file}" text)
  string(APPEND copyright "\n\n==== ${name}\n\n${text}")
endwhile()
file(WRITE "${OUTPUT_DIR}/copyright" "${copyright}")

function(compress source target)
  execute_process(COMMAND gzip -9 -n -c "${source}" OUTPUT_FILE "${target}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
compress("${SOURCE_DIR}/packaging/linux/changelog" "${OUTPUT_DIR}/changelog.gz")
file(MAKE_DIRECTORY "${OUTPUT_DIR}/man")
foreach(page kavro kavro-web kavro-batch)
  compress("${SOURCE_DIR}/packaging/linux/man/${page}.1" "${OUTPUT_DIR}/man/${page}.1.gz")
endforeach()
