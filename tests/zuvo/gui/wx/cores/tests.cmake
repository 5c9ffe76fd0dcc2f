# The control core tests share the support of the window core tests.
target_sources(${name} PRIVATE ${dir}/../wx_support.cpp)
target_link_libraries(${name} PRIVATE X11 PkgConfig::GTK3)
