# The window core tests' support: event pumping, xdotool, screen pixels.
target_sources(${name} PRIVATE ${dir}/../../wx/wx_support.cpp ${dir}/../../wx/cores/cores_support.cpp)
target_include_directories(${name} PRIVATE ${dir}/../../wx ${dir}/../../wx/cores)
target_link_libraries(${name} PRIVATE X11)
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
