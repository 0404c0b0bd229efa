# Read by CPack as it makes each package.

# A reproducible build's date, which CPack's archive writers take from the
# environment for every time they record.
if(DEFINED CPACK_QUORANDEL_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_QUORANDEL_SOURCE_DATE_EPOCH})
endif()

# Without dpkg-shlibdeps, CPack would quietly make a Debian package with no
# dependencies at all, which installs anywhere and then cannot start.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(QUORANDEL_SHLIBDEPS NAMES dpkg-shlibdeps)
  if(NOT QUORANDEL_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps not found: install dpkg-dev")
  endif()
endif()
