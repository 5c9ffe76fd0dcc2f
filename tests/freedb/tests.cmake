# The disc ids are checked against libdiscid.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBDISCID REQUIRED IMPORTED_TARGET libdiscid)
target_link_libraries(${name} PRIVATE PkgConfig::LIBDISCID)
