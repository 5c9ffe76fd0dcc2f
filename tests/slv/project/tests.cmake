# Projects of 700 and 5,000 files made, saved and opened again under the
# sanitizers, on a loaded machine.
set(ZIRI_TEST_PROPERTIES TIMEOUT 3600)
