# The window core tests read what GTK shows.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
