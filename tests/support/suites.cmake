# Tests are listed when ctest runs (under Xvfb, not at build time without a
# display). A suite named in suite_costs.cmake runs in a process of its own;
# the other suites of a binary run together in one (starting a test binary
# under the sanitizers costs more than most suites), as
# <binary>.AllSuites or <binary>.OtherSuites.
#   ziri_add_suites(<target> [<property> <value>]...)
# The properties are those of one test; TIMEOUT grows with the suite's size.
# A suite whose tests were all skipped counts as passed: ctest's skip
# expression would also match a suite whose only test failed. Each runs
# through the test launcher (test_launcher.cpp).
set(ZIRI_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/list_suites.cmake)
set(ZIRI_SUITE_COSTS_FILE ${CMAKE_CURRENT_LIST_DIR}/suite_costs.cmake)

function(ziri_add_suites target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(tests_file "${base}_suites.cmake")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${tests_file}]==] OR EXISTS [==[${tests_file}.failed]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${ZIRI_SUITES_SCRIPT}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN [==[${ZIRI_SUITE_COSTS_FILE}]==])\n"
    "    set(ZIRI_SUITES_EXE [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(ZIRI_SUITES_LAUNCHER [==[$<TARGET_FILE:test_launcher>]==])\n"
    "    set(ZIRI_SUITES_NAME [==[${target}]==])\n"
    "    set(ZIRI_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "    set(ZIRI_SUITES_PROPERTIES [==[${ARGN}]==])\n"
    "    set(ZIRI_SUITES_FILE [==[${tests_file}]==])\n"
    "    include([==[${ZIRI_SUITES_SCRIPT}]==])\n"
    "  endif()\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
