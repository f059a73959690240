# Included by ctest when it starts (see TestSuites.cmake): registers one test per GoogleTest suite of one program,
# listing the program's tests again only when the program (or how it is registered) is newer than the last list.
# The variables kestrova_suites_* come from the including file.

if(NOT EXISTS "${kestrova_suites_program}")
  # Not built: one test that fails and says so, rather than a run that silently has fewer tests.
  get_filename_component(kestrova_suites_name "${kestrova_suites_program}" NAME)
  add_test("${kestrova_suites_name}_NOT_BUILT" "${kestrova_suites_name}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${kestrova_suites_list}"
   OR "${kestrova_suites_program}" IS_NEWER_THAN "${kestrova_suites_list}"
   OR "${kestrova_suites_including}" IS_NEWER_THAN "${kestrova_suites_list}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${kestrova_suites_list}")
  # Listing the tests of a sanitized program can take a while on a busy machine.
  execute_process(
    COMMAND "${kestrova_suites_cmake}" -E env ${kestrova_suites_environment}
            "${kestrova_suites_program}" --gtest_list_tests
    WORKING_DIRECTORY "${kestrova_suites_folder}"
    TIMEOUT 120
    OUTPUT_VARIABLE kestrova_suites_output
    ERROR_VARIABLE kestrova_suites_errors
    RESULT_VARIABLE kestrova_suites_result)
  if(NOT kestrova_suites_result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${kestrova_suites_program} failed (${kestrova_suites_result}):\n"
                        "${kestrova_suites_output}${kestrova_suites_errors}")
  endif()

  # gtest lists a suite as "Suite." at the start of a line and its tests indented under it; a typed or
  # parameterised suite or test carries a "# ..." note after its name.
  string(REPLACE "\n" ";" kestrova_suites_lines "${kestrova_suites_output}")
  set(kestrova_suites_order)
  set(kestrova_suites_suite)
  foreach(line IN LISTS kestrova_suites_lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    if(line MATCHES "^([^ ]+)\\.[ ]*$")
      set(kestrova_suites_suite "${CMAKE_MATCH_1}")
      list(APPEND kestrova_suites_order "${kestrova_suites_suite}")
      set(kestrova_suites_tests_${kestrova_suites_suite})
    elseif(line MATCHES "^  ([^ ]+)[ ]*$" AND kestrova_suites_suite)
      set(kestrova_suites_test "${CMAKE_MATCH_1}")
      # Disabled tests do not run under a filter, so they count for nothing here.
      if(NOT kestrova_suites_suite MATCHES "^(.*/)?DISABLED_" AND NOT kestrova_suites_test MATCHES "^DISABLED_")
        list(APPEND kestrova_suites_tests_${kestrova_suites_suite} "${kestrova_suites_test}")
      endif()
    endif()
  endforeach()

  set(kestrova_suites_text "")
  set(kestrova_suites_names)
  set(kestrova_suites_env "${kestrova_suites_environment}")
  foreach(suite IN LISTS kestrova_suites_order)
    set(tests ${kestrova_suites_tests_${suite}})
    list(LENGTH tests count)
    if(count EQUAL 0)
      continue()
    endif()
    # (ctest reads this file under old policies, without if(IN_LIST).)
    list(FIND kestrova_suites_separate "${suite}" separate)
    if(NOT separate EQUAL -1)
      foreach(test IN LISTS tests)
        list(APPEND kestrova_suites_names "${suite}.${test}")
        string(APPEND kestrova_suites_text
          "add_test([==[${suite}.${test}]==] [==[${kestrova_suites_program}]==] [==[--gtest_filter=${suite}.${test}]==])\n"
          "set_tests_properties([==[${suite}.${test}]==] PROPERTIES WORKING_DIRECTORY [==[${kestrova_suites_folder}]==]"
          " ENVIRONMENT [==[${kestrova_suites_env}]==] COST 1)\n")
      endforeach()
      continue()
    endif()
    # Shards of at most kestrova_suites_split_above tests each, gtest dealing the suite's tests out in turn.
    math(EXPR shards "(${count} + ${kestrova_suites_split_above} - 1) / ${kestrova_suites_split_above}")
    math(EXPR last "${shards} - 1")
    foreach(shard RANGE ${last})
      if(shards EQUAL 1)
        set(name "${suite}")
        set(env "${kestrova_suites_env}")
        set(cost ${count})
      else()
        math(EXPR number "${shard} + 1")
        set(name "${suite}-${number}of${shards}")
        set(env "${kestrova_suites_env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        math(EXPR cost "(${count} + ${shards} - 1) / ${shards}")
      endif()
      list(FIND kestrova_suites_first "${suite}" first)
      if(NOT first EQUAL -1)
        # In the order named, ahead of every other suite.
        list(LENGTH kestrova_suites_first firsts)
        math(EXPR cost "${cost} + 1000 * (${firsts} - ${first})")
      endif()
      list(APPEND kestrova_suites_names "${name}")
      # The cost (its number of tests) orders a run without timings of its own: the longest start first.
      string(APPEND kestrova_suites_text
        "add_test([==[${name}]==] [==[${kestrova_suites_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${kestrova_suites_folder}]==]"
        " ENVIRONMENT [==[${env}]==] COST ${cost})\n")
    endforeach()
  endforeach()
  file(WRITE "${kestrova_suites_list}" "set(kestrova_suites_names [==[${kestrova_suites_names}]==])\n${kestrova_suites_text}")
endif()

include("${kestrova_suites_list}")
# Two programs' suites of one name would be one ctest name for two tests: say so rather than run one of them.
foreach(name IN LISTS kestrova_suites_names)
  list(FIND kestrova_suites_taken "${name}" taken)
  if(NOT taken EQUAL -1)
    message(FATAL_ERROR "Two test programs have a suite named ${name} (one is ${kestrova_suites_program}): "
                        "give one a name of its own.")
  endif()
endforeach()
list(APPEND kestrova_suites_taken ${kestrova_suites_names})
