# The conformance test decodes its files with libpng and giflib beside the loaders.
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
target_link_libraries(${name} PRIVATE PNG::PNG GIF::GIF)
