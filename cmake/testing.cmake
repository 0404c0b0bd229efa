# GoogleTest for both builds. The Linux build uses the system's GoogleTest; the
# Windows build compiles Debian's GoogleTest sources for i686 and runs each test
# program under Wine, once per program (a start of Wine per test case would
# cost more than the tests).
if(CMAKE_CROSSCOMPILING)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

  # Wine keeps its state in a prefix of its own inside the build tree, made
  # once by the first test that needs it.
  set(QUORANDEL_WINE_ENV
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")
  add_test(NAME wine_prefix COMMAND ${CMAKE_COMMAND} -E env ${QUORANDEL_WINE_ENV} wineboot -i)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# quorandel_add_test(NAME source... LIBS lib... ENVIRONMENT VAR=value...):
# one GoogleTest program, run with the given environment.
function(quorandel_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;ENVIRONMENT")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    target_link_options(${name} PRIVATE -static)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "${QUORANDEL_WINE_ENV};${arg_ENVIRONMENT}" FIXTURES_REQUIRED wine)
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()
