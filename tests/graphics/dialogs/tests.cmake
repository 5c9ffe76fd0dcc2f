# The idle editor's test sets GTK's cursor blink.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
