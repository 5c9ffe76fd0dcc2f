# Event pumping and xdotool from the wx back-end's test support.
target_sources(${name} PRIVATE ${dir}/../../zuvo/gui/wx/wx_support.cpp ${dir}/../../zuvo/gui/wx/cores/cores_support.cpp)
target_include_directories(${name} PRIVATE ${dir}/../../zuvo/gui/wx ${dir}/../../zuvo/gui/wx/cores)
target_link_libraries(${name} PRIVATE X11)
# The tests hand parsed TinyXML documents to the messages.
target_include_directories(${name} SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
target_compile_definitions(${name} PRIVATE TIXML_USE_STL)
target_link_libraries(${name} PRIVATE ${TINYXML_LIBRARY})
target_link_libraries(${name} PRIVATE PkgConfig::GTK3)
