# Event pumping and xdotool from the wx back-end's test support.
target_sources(${name} PRIVATE ${dir}/../../zuvo/gui/wx/wx_support.cpp ${dir}/../../zuvo/gui/wx/cores/cores_support.cpp)
target_include_directories(${name} PRIVATE ${dir}/../../zuvo/gui/wx ${dir}/../../zuvo/gui/wx/cores)
target_link_libraries(${name} PRIVATE X11)
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
# The GTK widget search of the tests' X11 support.
target_link_libraries(${name} PRIVATE test_x11_windows)
