# Packages made twice from the same sources are the same bytes, wherever they
# are built (QUORANDEL_REPRODUCIBLE, on in the package presets). What would
# differ otherwise: the time the Windows linker stamps into each executable's
# header, the times CPack records in the archives, and the build directory in
# anything the compiler writes down.
#
# Every date comes from SOURCE_DATE_EPOCH: the caller's, or else the last
# commit's, or (in sources without git) the changelog's modification time.
# Developers' builds leave it out, so that a new commit does not change their
# command lines and rebuild everything.
option(QUORANDEL_REPRODUCIBLE "Build the same bytes from the same sources (for the packages)" OFF)
if(NOT QUORANDEL_REPRODUCIBLE)
  return()
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUORANDEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  find_package(Git QUIET)
  set(git_result 1)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE QUORANDEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE git_result ERROR_QUIET)
  endif()
  if(NOT git_result EQUAL 0 OR QUORANDEL_SOURCE_DATE_EPOCH STREQUAL "")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/res/changelog QUORANDEL_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()
if(NOT QUORANDEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${QUORANDEL_SOURCE_DATE_EPOCH}', not seconds since 1970")
endif()
message(STATUS "The packages' date (SOURCE_DATE_EPOCH): ${QUORANDEL_SOURCE_DATE_EPOCH}")

# The compilers and linkers run with it: MinGW's linker stamps it, not the
# time of the link, into the executables' headers. So does the installer's
# build (the msi target, cmake/packaging.cmake), for its own times and for
# strip, which stamps it into the programs as it strips them, as it does in
# the zip.
set(QUORANDEL_SOURCE_DATE_ENV ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORANDEL_SOURCE_DATE_EPOCH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORANDEL_SOURCE_DATE_ENV} ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_LINKER_LAUNCHER ${QUORANDEL_SOURCE_DATE_ENV} ${CMAKE_CXX_LINKER_LAUNCHER})
# CPack records it as every file's time in the archives (cmake/cpack_checks.cmake
# hands it on).
set(CPACK_QUORANDEL_SOURCE_DATE_EPOCH ${QUORANDEL_SOURCE_DATE_EPOCH})

# No build or source directory in what the compiler writes. Of two maps that
# match, GCC takes the later: the build tree may lie inside the sources.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
# What CPack's writers take from the builder rather than the sources:
# the modes of the directories they make for the files (the builder's umask,
# recorded in the .deb's data); the modes, by the umask too, of the .deb's
# members; the zip's owners, its DOS times in the builder's time zone, and its
# members in the order the directory lists them. Before packing, the
# directories get the modes of installed directories
# (cmake/normalize_staging.cmake); after, Debian's strip-nondeterminism sets
# the rest to fixed values and sorts the zip's members by name
# (cmake/normalize_packages.cmake).
find_program(QUORANDEL_STRIP_NONDETERMINISM NAMES strip-nondeterminism)
quorandel_require(QUORANDEL_STRIP_NONDETERMINISM strip-nondeterminism strip-nondeterminism)
set(CPACK_QUORANDEL_STRIP_NONDETERMINISM ${QUORANDEL_STRIP_NONDETERMINISM})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/normalize_packages.cmake)
