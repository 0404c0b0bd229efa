# GoogleTest for every build. The Linux build uses the system's GoogleTest; the
# Windows build compiles Debian's GoogleTest sources for i686 and runs each test
# program under Wine, once per program (a start of Wine per test case would
# cost more than the tests); the web build compiles them to WebAssembly and
# runs each program under Node.js (the toolchain's emulator), once too.

# GoogleTest built from Debian's sources (googletest) with this build's
# compiler, for the builds whose tests do not run on this machine's own
# system libraries.
macro(quorandel_googletest_from_sources)
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources not found: install googletest")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endmacro()

if(EMSCRIPTEN)
  # WebAssembly without threads: GoogleTest's locks are left out.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  quorandel_googletest_from_sources()
elseif(CMAKE_CROSSCOMPILING)
  # The test programs are 32-bit Windows programs: CTest runs them under Wine.
  find_program(QUORANDEL_WINE NAMES wine)
  quorandel_require(QUORANDEL_WINE Wine "wine and wine32:i386")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORANDEL_WINE})

  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  quorandel_googletest_from_sources()

  # Wine keeps its state in a prefix inside the build tree, made once by the
  # first test that needs it. The programs are 32-bit: a 32-bit prefix, also
  # where Wine's 64-bit half is installed (whose prefixes hold both halves'
  # DLLs, twice the room).
  set(QUORANDEL_WINE_COMMON_ENV
    "WINEARCH=win32"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")
  set(QUORANDEL_WINE_ENV "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix" ${QUORANDEL_WINE_COMMON_ENV})

  # Tests that make windows run on a virtual X display of their own. A Wine
  # session first started without a display makes no windows for any program
  # that joins it later, and programs of one session share its foreground
  # window; so these tests have a prefix of their own, left with no session
  # running, and take turns.
  set(QUORANDEL_WINDOWED_WINE_ENV
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix-windowed" ${QUORANDEL_WINE_COMMON_ENV})
  # Both prefixes, the plain one sharing the windowed one's DLLs.
  add_test(NAME wine_prefixes
    COMMAND ${PROJECT_SOURCE_DIR}/tests/wine_prefixes.sh
      ${CMAKE_BINARY_DIR}/wineprefix-windowed ${CMAKE_BINARY_DIR}/wineprefix)
  set_tests_properties(wine_prefixes PROPERTIES
    ENVIRONMENT "${QUORANDEL_WINE_COMMON_ENV}"
    FIXTURES_SETUP "wine;wine_windowed")
else()
  find_package(GTest QUIET)
  quorandel_require(GTest_FOUND GoogleTest libgtest-dev)
  include(GoogleTest)
endif()

# quorandel_add_test(NAME source... [WINDOWED] [APART filter] LIBS lib...
#                    ENVIRONMENT VAR=value...):
# one GoogleTest program, run with the given environment. A WINDOWED program
# makes windows: natively on SDL's offscreen driver, under Wine on a virtual
# X display. Natively, the tests matching the GoogleTest filter APART are left
# out, for a gtest_discover_tests of their own with another environment.
function(quorandel_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOWED" "APART" "LIBS;ENVIRONMENT")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest_main)
  if(EMSCRIPTEN)
    # One file that Node.js runs, ending with the program's status; a window
    # is one in memory (no page is there), and memory grows as the tests ask.
    target_link_options(${name} PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1
      -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sASYNCIFY)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  elseif(CMAKE_CROSSCOMPILING)
    target_link_options(${name} PRIVATE -static)
    add_test(NAME ${name} COMMAND ${name})
    if(arg_WINDOWED)
      set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/tools/with_virtual_display.sh ${QUORANDEL_WINE})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${QUORANDEL_WINDOWED_WINE_ENV};${arg_ENVIRONMENT}"
        FIXTURES_REQUIRED wine_windowed RESOURCE_LOCK wine_windowed)
    else()
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${QUORANDEL_WINE_ENV};${arg_ENVIRONMENT}" FIXTURES_REQUIRED wine)
    endif()
  else()
    if(arg_WINDOWED)
      list(APPEND arg_ENVIRONMENT SDL_VIDEODRIVER=offscreen)
    endif()
    set(filter "")
    if(arg_APART)
      set(filter TEST_FILTER "-${arg_APART}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES ${filter}
      PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()
