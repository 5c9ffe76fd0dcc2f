# The real program from the build tree's program folder.
target_compile_definitions(${name} PRIVATE ZIRIREDO_PROGRAM_DIR="${CMAKE_BINARY_DIR}/ziriredo")
add_dependencies(${name} ziriredo ziriredo-designer)
