# The tests build element trees themselves: TinyXML as the library uses it.
target_include_directories(${name} SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
target_compile_definitions(${name} PRIVATE TIXML_USE_STL)
target_link_libraries(${name} PRIVATE ${TINYXML_LIBRARY})
