# Every header of lib/ and app/ compiles on its own, and after zuvo/core/String.h:
# one small source per header and order, compiled with the settings of the
# library that holds the header. Objects rather than -fsyntax-only, so that
# ccache and ninja skip what has not changed.
#
# No precompiled prelude: loading one cost more than parsing the few headers
# each source reads (measured), and it would hide a missing include.

function(zuvo_add_header_check name root)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.h)
  set(alone)
  set(after_string)
  foreach(header ${headers})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${name}/${header})
    file(GENERATE OUTPUT ${base}.cpp CONTENT "#include \"${header}\"\n")
    list(APPEND alone ${base}.cpp)
    file(GENERATE OUTPUT ${base}.string.cpp CONTENT "#include \"zuvo/core/String.h\"\n#include \"${header}\"\n")
    list(APPEND after_string ${base}.string.cpp)
  endforeach()
  add_library(${name}_alone OBJECT ${alone})
  add_library(${name}_after_string OBJECT ${after_string})
  # Only whether the header compiles counts: no debug information, no
  # instrumentation, which cost time and check nothing here.
  target_compile_options(${name}_alone PRIVATE -g0 -fno-sanitize=all)
  target_compile_options(${name}_after_string PRIVATE -g0 -fno-sanitize=all)
  set(${name}_targets ${name}_alone ${name}_after_string PARENT_SCOPE)
endfunction()

# The library's headers with its own settings: its include folder, the
# wxWidgets headers (as system headers) and its definitions.
zuvo_add_header_check(header_check_lib ${PROJECT_SOURCE_DIR}/lib)
foreach(target ${header_check_lib_targets})
  target_link_libraries(${target} PRIVATE zarezi_zivi2)
  target_include_directories(${target} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:zarezi_zivi2,COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE ${wxWidgets_CXX_FLAGS})
endforeach()

# The program's headers with the settings its code is built with.
zuvo_add_header_check(header_check_app ${PROJECT_SOURCE_DIR}/app)
foreach(target ${header_check_app_targets})
  target_link_libraries(${target} PRIVATE ziriredo_core)
endforeach()

# One name for all of them: cmake --build build --target header_check
add_custom_target(header_check)
add_dependencies(header_check ${header_check_lib_targets} ${header_check_app_targets})
