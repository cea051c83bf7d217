# dominoes_test(NAME name SOURCES ... LIBS ... [LABELS ...]): one GoogleTest executable registered with CTest.
function(dominoes_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/LsanSuppressions.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main dominoes_options)
  include(GoogleTest)
  # Tests never open a real audio device.
  if(T_LABELS)
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ENVIRONMENT SDL_AUDIODRIVER=dummy)
  else()
    gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT SDL_AUDIODRIVER=dummy)
  endif()
endfunction()

# dominoes_bench(NAME name SOURCES ... LIBS ...): one Google Benchmark executable (not run by CTest).
function(dominoes_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark dominoes_options)
endfunction()
