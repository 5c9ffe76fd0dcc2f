# Pictures painted onto cairo's PDF surface, as a print does.
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
