# The message tests parse answers with TinyXML as the library does.
target_include_directories(${name} SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
target_compile_definitions(${name} PRIVATE TIXML_USE_STL)
target_link_libraries(${name} PRIVATE ${TINYXML_LIBRARY})
