# The target page's test counts GTK's complaints through GLib's log.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
