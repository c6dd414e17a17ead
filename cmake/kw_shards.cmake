# Run after a test program is built (see kw_tests): lists its tests and
# writes a CTest file that runs them in shards of about PER_SHARD tests each,
# every shard one process with a --gtest_filter of its tests (a filter, not
# GoogleTest's sharding variables, so that tests which run the program again
# as a child keep their own filter).
#
#   cmake -D EXE=<program> -D NAME=<name> -D PER_SHARD=<n> -D WORKDIR=<dir> -D OUT=<file> -P kw_shards.cmake
execute_process(COMMAND ${EXE} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE rc
                WORKING_DIRECTORY ${WORKDIR} TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc}):\n${listing}")
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(tests "")
set(suite "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "  *#.*$" "" line "${line}")
  if(line MATCHES "^  +(.+)$")
    list(APPEND tests "${suite}${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ].*)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

list(LENGTH tests count)
math(EXPR shards "(${count} + ${PER_SHARD} - 1) / ${PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()
set(script "")
math(EXPR last "${shards} - 1")
foreach(s RANGE ${last})
  set(filter "")
  set(i 0)
  foreach(t IN LISTS tests)
    math(EXPR pick "${i} % ${shards}")
    if(pick EQUAL s)
      string(APPEND filter ":${t}")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  string(SUBSTRING "${filter}" 1 -1 filter)
  if(filter STREQUAL "")
    set(filter "-*")
  endif()
  string(APPEND script "add_test([==[${NAME}:${s}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${NAME}:${s}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==])\n")
endforeach()
file(WRITE ${OUT} "${script}")
