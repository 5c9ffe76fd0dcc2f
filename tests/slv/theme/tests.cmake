# Every shipped theme's track tables painted column by column under the
# sanitizers, on a loaded machine.
set(ZIRI_TEST_PROPERTIES TIMEOUT 3600)
