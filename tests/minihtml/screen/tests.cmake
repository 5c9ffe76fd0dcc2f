# The real-window tests share the support of the wx back-end's tests.
target_sources(${name} PRIVATE ${dir}/../../zuvo/gui/wx/wx_support.cpp)
target_include_directories(${name} PRIVATE ${dir}/../../zuvo/gui/wx)
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
