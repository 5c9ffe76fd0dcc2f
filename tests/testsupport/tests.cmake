# The test launcher, run by the tests of it, and a program that holds a
# private display for them.
add_executable(test_display_holder ${CMAKE_CURRENT_SOURCE_DIR}/support/display_holder.cpp)
target_link_libraries(test_display_holder PRIVATE test_private_display)
add_dependencies(${name} test_display_holder)
# Both as paths in the build tree (build_paths.h gives its root).
target_compile_definitions(${name} PRIVATE
    ZIRI_TEST_LAUNCHER="$<PATH:RELATIVE_PATH,$<TARGET_FILE:test_launcher>,${CMAKE_BINARY_DIR}>"
    ZIRI_DISPLAY_HOLDER="$<PATH:RELATIVE_PATH,$<TARGET_FILE:test_display_holder>,${CMAKE_BINARY_DIR}>")
# The loop watch asks GLib's default context.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
