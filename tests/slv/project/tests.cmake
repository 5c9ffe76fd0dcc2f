# Projects of 700 files made, saved and opened again under the sanitizers, on
# a loaded machine: the grown projects are bounded in processor time, and
# this limit only ends a test that stands still.
set(ZIRI_TEST_PROPERTIES TIMEOUT 7200)

# Projects printed onto cairo's PDF surface (support/pdf_print.h).
target_link_libraries(${name} PRIVATE PkgConfig::CAIRO)
