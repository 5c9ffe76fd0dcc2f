# The test launcher, run by the tests of it, and a program that holds a
# private display for them.
add_executable(test_display_holder ${CMAKE_CURRENT_SOURCE_DIR}/support/display_holder.cpp)
target_link_libraries(test_display_holder PRIVATE test_private_display)
add_dependencies(${name} test_display_holder)
target_compile_definitions(${name} PRIVATE ZIRI_TEST_LAUNCHER="$<TARGET_FILE:test_launcher>"
                                           ZIRI_DISPLAY_HOLDER="$<TARGET_FILE:test_display_holder>")
