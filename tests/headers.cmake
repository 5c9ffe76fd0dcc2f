# Every header of lib/ and app/ compiles on its own, and after zuvo/String.h:
# one small source per header and order, compiled with the settings of the
# library that holds the header. Objects rather than -fsyntax-only, so that
# ccache and ninja skip what has not changed.
#
# The sources that put zuvo/String.h first share a precompiled prelude that also
# holds standard headers (for the program's headers, wxWidgets' too); a header that
# lacks an include of its own is caught by the source that includes it alone,
# which has no prelude.

set(header_check_std <algorithm> <atomic> <functional> <map> <memory> <mutex> <string> <vector>)

function(zuvo_add_header_check name root)
  # Further arguments: what the precompiled prelude holds after zuvo/String.h.
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.h)
  set(alone)
  set(after_string)
  foreach(header ${headers})
    set(base ${CMAKE_CURRENT_BINARY_DIR}/${name}/${header})
    file(GENERATE OUTPUT ${base}.cpp CONTENT "#include \"${header}\"\n")
    list(APPEND alone ${base}.cpp)
    file(GENERATE OUTPUT ${base}.string.cpp CONTENT "#include \"zuvo/String.h\"\n#include \"${header}\"\n")
    list(APPEND after_string ${base}.string.cpp)
  endforeach()
  add_library(${name}_alone OBJECT ${alone})
  add_library(${name}_after_string OBJECT ${after_string})
  # Only whether the header compiles counts: no debug information, no
  # instrumentation, which cost time and check nothing here.
  target_compile_options(${name}_alone PRIVATE -g0 -fno-sanitize=all)
  target_compile_options(${name}_after_string PRIVATE -g0 -fno-sanitize=all)
  target_precompile_headers(${name}_after_string PRIVATE [["zuvo/String.h"]] ${ARGN})
  set(${name}_targets ${name}_alone ${name}_after_string PARENT_SCOPE)
endfunction()

# The library's headers with its own settings: its include folder, the
# wxWidgets headers (as system headers) and its definitions.
# Most of them never see wxWidgets, whose macros (such as _) would clash with
# their names: their prelude holds standard headers only.
zuvo_add_header_check(header_check_lib ${PROJECT_SOURCE_DIR}/lib ${header_check_std})
foreach(target ${header_check_lib_targets})
  target_link_libraries(${target} PRIVATE zarezi_zivi2)
  target_include_directories(${target} SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:zarezi_zivi2,COMPILE_DEFINITIONS>)
  target_compile_options(${target} PRIVATE ${wxWidgets_CXX_FLAGS})
endforeach()

# The program's headers with the settings its code is built with.
zuvo_add_header_check(header_check_app ${PROJECT_SOURCE_DIR}/app ${header_check_std}
  <wx/wx.h> <wx/filename.h> <wx/listctrl.h> <wx/stdpaths.h> <wx/xrc/xmlres.h>)
foreach(target ${header_check_app_targets})
  target_link_libraries(${target} PRIVATE ziriredo_core)
endforeach()

# One name for all of them: cmake --build build --target header_check
add_custom_target(header_check)
add_dependencies(header_check ${header_check_lib_targets} ${header_check_app_targets})
