# The header's test asks GTK where the keyboard is.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
