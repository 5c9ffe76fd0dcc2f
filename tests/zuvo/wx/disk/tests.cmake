# The save tests mount a file system in user space where they can.
if(TARGET test_lockfs)
  add_dependencies(${name} test_lockfs)
  target_compile_definitions(${name} PRIVATE ZUVO_LOCKFS="$<TARGET_FILE:test_lockfs>")
endif()
