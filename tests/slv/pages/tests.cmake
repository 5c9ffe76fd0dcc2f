# The header's test asks GTK where the keyboard is; the target page's counts
# GTK's complaints through GLib's log.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
