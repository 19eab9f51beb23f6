# Helpers shared by every folder's CMakeLists.txt.

# vantle_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS l1 l2])
# One GoogleTest executable; CTest runs each of its tests as its own process,
# so tests that need fresh process-wide singletons get them.
function(vantle_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} vantle_test_support GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VANTLE_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VANTLE_BUILD_RESOURCES="${VANTLE_RESOURCES_DIR}")
  set(properties ENVIRONMENT "VANTLE_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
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

# vantle_library(NAME DEPS dep1 dep2)
# A folder's library: every .cpp in the folder, or an interface library while
# the folder holds headers only.
function(vantle_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vantle_test_dir(NAME LIBS lib1 lib2 [LABELS l1 l2])
# One test executable per test folder, from every .cpp in it.
function(vantle_test_dir name)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    vantle_test(${name} SOURCES ${sources} LIBS ${ARG_LIBS} LABELS ${ARG_LABELS})
  endif()
endfunction()
