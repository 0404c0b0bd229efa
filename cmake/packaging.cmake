# What `make package` makes of a release build: on Linux a Debian package of
# everything the build installs, on Windows a zip of the two programs and
# their README.
set(CPACK_PACKAGE_NAME quorandel)
set(CPACK_PACKAGE_VENDOR "The Quorandel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three bodies under gravity, with fading trails")
set(CPACK_VERBATIM_VARIABLES ON)
# No symbol tables in what users get; the packages carry no debugging files.
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack_checks.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quorandel-${PROJECT_VERSION}-win32)
  # Windows' Notepad and Explorer's preview expect CR LF.
  configure_file(${PROJECT_SOURCE_DIR}/res/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt
    @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(QUORANDEL_PACKAGE_MAINTAINER "The Quorandel developers <maintainers@quorandel.example>"
    CACHE STRING "The Maintainer field of the Debian package: a name and an e-mail address")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORANDEL_PACKAGE_MAINTAINER}")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Debian's games section is for programs in /usr/games; like the screen
  # saver hacks Debian ships, this is a program for the X desktop.
  set(CPACK_DEBIAN_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The synopsis is the summary above; this is the extended description.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Three coloured discs move under their mutual, softened Newtonian gravity.
The view follows their mean position and zooms as they spread apart and
draw together, and every frame darkens the last a little, so each disc
leaves a fading trail. When the system flies apart, a fresh random one
replaces it.
.
The package holds the full-screen program and the same animation as a
screen saver for XScreenSaver and the screen savers that run its hacks.")
  # The libraries the package needs are read from the programs themselves.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorandel)
  install(FILES ${PROJECT_SOURCE_DIR}/res/copyright DESTINATION ${doc_dir})
  # A new version needs its entry here: the package test holds the two equal.
  quorandel_install_gzipped(${PROJECT_SOURCE_DIR}/res/changelog ${doc_dir})
endif()

include(CPack)
