# The depth count is checked against the readers themselves: TinyXML as the
# library uses it, and expat set up as wxXmlDocument sets it up.
target_include_directories(${name} SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
target_compile_definitions(${name} PRIVATE TIXML_USE_STL)
find_package(EXPAT REQUIRED)
target_link_libraries(${name} PRIVATE ${TINYXML_LIBRARY} EXPAT::EXPAT)
