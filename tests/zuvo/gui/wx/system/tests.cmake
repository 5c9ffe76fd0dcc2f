# The window system tests share the support of the window core tests; they
# read cursor shapes from GDK.
target_sources(${name} PRIVATE ${dir}/../wx_support.cpp)
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
