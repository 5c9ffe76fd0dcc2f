# The print tests answer GTK's print dialog.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
