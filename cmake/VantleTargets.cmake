# Helpers shared by every folder's CMakeLists.txt.

# vantle_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable; CTest runs each of its tests as its own process,
# so tests that need fresh process-wide singletons get them.
function(vantle_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantle_test_support GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VANTLE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VANTLE_BUILD_RESOURCES="${VANTLE_RESOURCES_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VANTLE_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()

# vantle_fuzzer(NAME SOURCES a.cpp LIBS lib1)
function(vantle_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY VANTLE_FUZZERS ${name})
endfunction()
