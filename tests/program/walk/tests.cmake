# The walker: the program itself with a walk through its windows, built into
# the program's folder so that it starts over the folders that ship there.
# The driving comes last: it includes Xlib's headers, whose macros (None,
# FocusIn) would clash with names of the sources after it in one source.
add_executable(ziriredo-walk
  ${dir}/walker/walker.cpp
  ${dir}/walker/checks.cpp
  ${dir}/walker/contrast.cpp
  ${dir}/walker/designer_steps.cpp
  ${dir}/walker/dialog_steps.cpp
  ${dir}/walker/menu_print_steps.cpp
  ${dir}/walker/editor_keyboard_steps.cpp
  ${dir}/walker/keyboard_job.cpp
  ${dir}/walker/driving.cpp)
target_link_libraries(ziriredo-walk PRIVATE ziriredo_core)
# It answers GTK's print dialog with the print tests' support and finds
# X windows with the tests' own.
target_include_directories(ziriredo-walk PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(ziriredo-walk PRIVATE PkgConfig::GTK3 test_x11_windows)
set_target_properties(ziriredo-walk PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/ziriredo)
add_dependencies(ziriredo-walk ziriredo_layout)
add_dependencies(${name} ziriredo-walk)
# The screenshots stay in the build tree for a look.
# Every window of the program, under the sanitizers, on a loaded machine.
set(ZIRI_TEST_PROPERTIES TIMEOUT 3600)
# It gives windows the keyboard through the tests' script.
target_link_libraries(ziriredo-walk PRIVATE build_paths)
ziri_test_unity(ziriredo-walk)
