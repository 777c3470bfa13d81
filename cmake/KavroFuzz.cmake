# kavro_add_fuzz_target: one libFuzzer target, and its regression replay in ordinary builds.
#
#   kavro_add_fuzz_target(<name> SOURCES <files...> LIBRARIES <targets...>)
#
# The sources define LLVMFuzzerTestOneInput. The seed corpus lives in fuzz/corpus/<name>/ and the
# inputs that once found a fault in fuzz/regressions/<name>/.
#  - With KAVRO_BUILD_FUZZERS (the `fuzz` preset, clang) it builds the libFuzzer executable
#    <name>_fuzzer and lists it in <build>/fuzz_targets.txt for scripts/fuzz.sh.
#  - Otherwise, with the tests on, it builds <name>_replay, which runs every seed and regression
#    input once through the same entry point, and registers that as the test fuzz_replay_<name>:
#    the inputs stay checked by every build, with gcc and under the sanitizer presets too.
include_guard(GLOBAL)

set(KAVRO_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
set(KAVRO_FUZZ_TARGET_LIST ${PROJECT_BINARY_DIR}/fuzz_targets.txt)
file(WRITE ${KAVRO_FUZZ_TARGET_LIST} "")

function(kavro_add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "kavro_add_fuzz_target(${name}): SOURCES is required")
  endif()
  if(KAVRO_BUILD_FUZZERS)
    add_executable(${name}_fuzzer ${arg_SOURCES})
    target_link_libraries(${name}_fuzzer PRIVATE ${arg_LIBRARIES})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    file(APPEND ${KAVRO_FUZZ_TARGET_LIST} "${name}\n")
  elseif(KAVRO_BUILD_TESTS)
    add_executable(${name}_replay ${arg_SOURCES} ${KAVRO_FUZZ_DIR}/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${arg_LIBRARIES})
    add_test(NAME fuzz_replay_${name}
             COMMAND ${name}_replay ${KAVRO_FUZZ_DIR}/corpus/${name} ${KAVRO_FUZZ_DIR}/regressions/${name})
  endif()
endfunction()
