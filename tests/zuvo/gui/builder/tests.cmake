# The tests hand parsed TinyXML documents to the builder.
target_include_directories(${name} SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
target_link_libraries(${name} PRIVATE ${TINYXML_LIBRARY})
