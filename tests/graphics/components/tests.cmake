# The focus tests ask GTK where the keyboard is and read the screen.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
