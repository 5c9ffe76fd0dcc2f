# One libFuzzer program per harness (fuzz_image, fuzz_project, ...), built
# when ZIRI_FUZZERS is on: the same harness sources as the replay test, with
# the fuzzer's entry instead of GoogleTest. The names are those of the table
# in harnesses.cpp and of the folders under regressions/. Zip inputs are
# also mutated entry by entry (fuzzer/ZipMutator.cpp); fuzzer/project.dict
# holds the names of the project files' XML and zip records (-dict=). Under
# AddressSanitizer a picture of the largest size adds about 480 MiB: at
# -rss_limit_mb=1024 keep the quarantine small
# (ASAN_OPTIONS=quarantine_size_mb=64), and expect such inputs to be reported
# out of memory once the fuzzer itself has grown past about 550 MiB.
set(ZIRI_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZIRI_FUZZ_SOURCES
  ${ZIRI_FUZZ_DIR}/fuzzer/FuzzerMain.cpp
  ${ZIRI_FUZZ_DIR}/fuzzer/ZipMutator.cpp
  ${ZIRI_FUZZ_DIR}/harnesses.cpp
  ${ZIRI_FUZZ_DIR}/documents.cpp
  ${ZIRI_FUZZ_DIR}/readers.cpp
  ${ZIRI_FUZZ_DIR}/xmltext.cpp)
foreach(harness image picture project template theme clipboard messagelist valuestore toc unpack xml)
  add_executable(fuzz_${harness} ${ZIRI_FUZZ_SOURCES})
  target_include_directories(fuzz_${harness} PRIVATE ${ZIRI_FUZZ_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(fuzz_${harness} PRIVATE ZIRI_FUZZ_HARNESS="${harness}")
  target_link_libraries(fuzz_${harness} PRIVATE ziriredo_core test_stderr_log)
  target_link_options(fuzz_${harness} PRIVATE -fsanitize=fuzzer)
endforeach()
