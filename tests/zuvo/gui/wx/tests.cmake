# The window core tests read what GTK shows.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
# What holds a window's drawing back, for a failure's report.
target_link_libraries(${name} PRIVATE test_x11_windows)
