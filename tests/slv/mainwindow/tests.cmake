# The internet services stand-in of the zoz_manager2 tests.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/zoz_manager2/recorder.cpp)
# The keyboard's tests ask GTK where the keyboard is.
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
