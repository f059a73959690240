# One ctest test per GoogleTest suite (kestrova_add_test_suites), found when ctest starts, so a new suite is run
# without being named here. A suite runs in one process (--gtest_filter=Suite.*): a test program's start and its
# suites' set-up are paid once a suite, not once a test, and the sanitized programs' start is the costly part of
# most tests. gtest names each failing test in the output, which ctest shows on failure.
#
# At configure time this file only lists the script below for ctest to include; when ctest starts, the script
# asks the program for its tests (--gtest_list_tests) if the program is newer than the list it wrote last, and
# registers each suite from that list.

set(KESTROVA_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/TestSuitesDiscover.cmake)

# kestrova_add_test_suites(target [SPLIT_ABOVE n] [FIRST suite ...] [SEPARATE suite ...] [ENVIRONMENT var=value ...])
#   SPLIT_ABOVE n  a suite of more than n tests runs in shards of at most n (gtest's sharding), so one long
#                  suite spreads over ctest -j instead of ending the run alone (default 12)
#   FIRST          suites that take long for few tests, longest first: started before the rest. ctest orders a run it has no
#                  timings of by each test's cost, here its number of tests, and a fresh clone (CI's) has none.
#                  Only the order: a suite left off still runs, and one named that no longer exists is ignored.
#   SEPARATE       suites whose tests each need a process of their own; each stays one ctest test per test
function(kestrova_add_test_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SPLIT_ABOVE" "FIRST;SEPARATE;ENVIRONMENT")
  if(NOT arg_SPLIT_ABOVE)
    set(arg_SPLIT_ABOVE 12)
  endif()
  set(prefix ${CMAKE_CURRENT_BINARY_DIR}/${target})
  file(GENERATE OUTPUT ${prefix}_suites_include.cmake CONTENT
"set(kestrova_suites_program [==[$<TARGET_FILE:${target}>]==])
set(kestrova_suites_list [==[${prefix}_suites.cmake]==])
set(kestrova_suites_folder [==[${CMAKE_BINARY_DIR}/bin]==])
set(kestrova_suites_split_above [==[${arg_SPLIT_ABOVE}]==])
set(kestrova_suites_first [==[${arg_FIRST}]==])
set(kestrova_suites_separate [==[${arg_SEPARATE}]==])
set(kestrova_suites_environment [==[${arg_ENVIRONMENT}]==])
set(kestrova_suites_including [==[${prefix}_suites_include.cmake]==])
set(kestrova_suites_cmake [==[${CMAKE_COMMAND}]==])
include([==[${KESTROVA_TEST_SUITES_SCRIPT}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${prefix}_suites_include.cmake)
endfunction()
