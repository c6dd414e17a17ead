# Helpers shared by every subsystem's CMakeLists.

# Headers precompiled once per target (KW_PCH): the standard headers most
# sources include, and GoogleTest for the test programs.
set(KW_PCH_STD <algorithm> <cstdio> <cstdlib> <cstring> <filesystem> <functional> <map> <memory>
               <set> <string> <string_view> <unordered_map> <utility> <vector>)

# kw_library(<name> [SUBDIRS <dirs>...] [DEPS <libs>...]): a static library of
# every .cpp in the current source directory and in the named sub-folders (a
# large subsystem keeps its stages apart, e.g. src/cfront/parser). Headers are
# included by their path below src/: "<subsystem>/<header>.h" or
# "<subsystem>/<stage>/<header>.h".
function(kw_library name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS;DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS ARG_SUBDIRS)
    file(GLOB dir_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  # Sources in the order of their file names, whatever their folder: a unity
  # group includes its sources in this order (scripts/unity-groups.sh checks
  # groups in the same order).
  set(keyed "")
  foreach(src IN LISTS srcs)
    get_filename_component(base ${src} NAME)
    list(APPEND keyed "${base}|${src}")
  endforeach()
  list(SORT keyed)
  set(srcs "")
  foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[^|]*\\|" "" src "${entry}")
    list(APPEND srcs ${src})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  kw_library_options(${name})
endfunction()

# kw_library_options(<target>): what every library of the system gets: the
# fuzzers' coverage instrumentation in the fuzzing build, the precompiled
# standard headers.
function(kw_library_options name)
  if(KW_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(KW_PCH)
    target_precompile_headers(${name} PRIVATE ${KW_PCH_STD})
  endif()
endfunction()

# kw_tests(<name> DEPS <libs>...): one GoogleTest program of every .cpp in the
# current test directory, registered with CTest in shards of KW_TEST_SHARD_SIZE
# tests (one process each, so that the start of a sanitized process is paid
# per shard, not per test), or each test on its own when it is 0.
function(kw_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  if(KW_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${KW_PCH_STD})
  endif()
  if(KW_SYNTAX_ONLY)
    # Nothing to run.
  elseif(KW_TEST_SHARD_SIZE GREATER 0)
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_shards.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${name}> -D NAME=${name} -D PER_SHARD=${KW_TEST_SHARD_SIZE}
              -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D OUT=${ctest_file} -P ${PROJECT_SOURCE_DIR}/cmake/kw_shards.cmake
      BYPRODUCTS ${ctest_file} VERBATIM)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake
      "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
      "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()

# kw_unity_groups(<target> GROUP <sources>... [GROUP <sources>...]...): the
# unity build (KW_UNITY) of <target> compiles each GROUP's sources (paths from
# the current source directory) as one file; a source in no group is compiled
# on its own. The sources of a group must not clash in their file-local names
# (anonymous namespaces, static functions, macros): scripts/unity-groups.sh
# prints clash-free groups for a directory. A new source needs no entry here.
function(kw_unity_groups target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(n 0)
  set(group "")
  foreach(arg IN LISTS ARGN)
    if(arg STREQUAL "GROUP")
      math(EXPR n "${n} + 1")
      set(group ${target}_${n})
    elseif(group STREQUAL "")
      message(FATAL_ERROR "kw_unity_groups(${target}): a source before the first GROUP")
    else()
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${arg} PROPERTIES UNITY_GROUP ${group})
    endif()
  endforeach()
endfunction()
