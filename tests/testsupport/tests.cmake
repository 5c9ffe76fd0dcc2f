# The test launcher, run by the tests of it.
target_compile_definitions(${name} PRIVATE ZIRI_TEST_LAUNCHER="$<TARGET_FILE:test_launcher>")
