# Run by ctest (see suites.cmake): lists a test binary's suites and writes one
# test per suite into ZIRI_SUITES_FILE.
execute_process(COMMAND "${ZIRI_SUITES_EXE}" --gtest_list_tests
                WORKING_DIRECTORY "${ZIRI_SUITES_DIR}"
                TIMEOUT 120
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)

include(${CMAKE_CURRENT_LIST_DIR}/suite_costs.cmake)

# Property pairs; the one-test TIMEOUT (1200 s unless given) is kept apart.
# The limits only end a hung test: on two cores beside other loads a sanitized
# GUI test runs twenty times slower than alone.
set(per_test 1200)
set(properties)
set(key)
foreach(item IN LISTS ZIRI_SUITES_PROPERTIES)
  # Quoted: an unset key would read as the word "key".
  if("${key}" STREQUAL "")
    set(key "${item}")
  else()
    if("${key}" STREQUAL "TIMEOUT")
      set(per_test "${item}")
    else()
      string(APPEND properties " ${key} [==[${item}]==]")
    endif()
    set(key)
  endif()
endforeach()

set(script "")
# One test of the given name running the tests the filter selects, tests of
# them: a hung test still gets its own time, each further test three
# minutes; its COST, where suite_costs.cmake names it, makes ctest start it
# among the first.
function(ziri_suites_test name filter tests)
  math(EXPR timeout "${per_test} + 180 * (${tests} - 1)")
  set(cost "")
  list(FIND ZIRI_SUITE_COSTS "${name}" at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET ZIRI_SUITE_COSTS ${at} seconds)
    set(cost " COST ${seconds}")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${ZIRI_SUITES_LAUNCHER}]==] [==[${ZIRI_SUITES_EXE}]==]"
    " [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${ZIRI_SUITES_DIR}]==]"
    " TIMEOUT ${timeout}${cost}${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()
if(NOT result EQUAL 0)
  # The listing failed: one failing test says so, the other binaries still
  # run, and the next run lists again (a listing without a display fails).
  string(REPLACE "\n" " " errors "${errors}")
  message(WARNING "${ZIRI_SUITES_NAME} did not list its tests (${result}): ${errors}")
  string(APPEND script
    "add_test([==[${ZIRI_SUITES_NAME}.Listing]==] [==[${ZIRI_SUITES_EXE}]==] --gtest_list_tests)\n")
else()
  string(REPLACE ";" "\\;" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  # ctest reads the listings of every binary in one scope: the counts are
  # named by binary too, or a suite name that two binaries share would be
  # taken as seen and the second binary's suite never run.
  set(suites)
  set(suite)
  set(count "count_${ZIRI_SUITES_NAME}_")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      # A suite of disabled tests only runs when asked for by name.
      if(suite MATCHES "(^|/)DISABLED_")
        set(suite)
      endif()
    elseif(suite AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)( .*)?$")
      if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
        if(NOT DEFINED ${count}${suite})
          list(APPEND suites "${suite}")
          set(${count}${suite} 0)
        endif()
        math(EXPR ${count}${suite} "${${count}${suite}} + 1")
      endif()
    endif()
  endforeach()
  # A suite with a cost of its own (suite_costs.cmake) runs in a process of
  # its own, so that the long ones share the cores, and so does one that
  # needs a fresh process (ZIRI_SUITES_ALONE there); the others of the
  # binary run together in one process, each process's start being costlier
  # than most suites.
  set(others)
  set(others_count 0)
  foreach(suite IN LISTS suites)
    set(name "${ZIRI_SUITES_NAME}.${suite}")
    list(FIND ZIRI_SUITE_COSTS "${name}" at)
    list(FIND ZIRI_SUITES_ALONE "${name}" alone)
    if(at GREATER -1 OR alone GREATER -1)
      ziri_suites_test("${name}" "${suite}.*" ${${count}${suite}})
    else()
      list(APPEND others "${suite}.*")
      math(EXPR others_count "${others_count} + ${${count}${suite}}")
    endif()
  endforeach()
  list(LENGTH others others_suites)
  list(LENGTH suites all_suites)
  if(others_suites EQUAL 1)
    string(REGEX REPLACE "\\.\\*$" "" suite "${others}")
    ziri_suites_test("${ZIRI_SUITES_NAME}.${suite}" "${others}" ${others_count})
  elseif(others_suites EQUAL all_suites)
    string(REPLACE ";" ":" filter "${others}")
    ziri_suites_test("${ZIRI_SUITES_NAME}.AllSuites" "${filter}" ${others_count})
  elseif(others_suites GREATER 1)
    string(REPLACE ";" ":" filter "${others}")
    ziri_suites_test("${ZIRI_SUITES_NAME}.OtherSuites" "${filter}" ${others_count})
  endif()
endif()
if(NOT result EQUAL 0)
  file(WRITE "${ZIRI_SUITES_FILE}.failed" "${result}\n")
else()
  file(REMOVE "${ZIRI_SUITES_FILE}.failed")
endif()
file(WRITE "${ZIRI_SUITES_FILE}" "${script}")
