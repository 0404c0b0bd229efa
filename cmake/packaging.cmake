# What `make package` makes of a release build: on Linux a Debian package of
# everything the build installs, on Windows a zip of the two programs and
# their README, and the installer of the same files (the target msi).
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

  # The installer, res/quorandel.wxs built by wixl. Its product code is one
  # for each version, drawn from the upgrade code (Quorandel's, forever) and
  # the version, so that a build of a version always gives the same one.
  string(UUID msi_product_code NAMESPACE F4A08E41-965C-44DE-BA3C-9AA9CF9E59C0
    NAME "Quorandel ${PROJECT_VERSION}" TYPE SHA1 UPPER)
  set(QUORANDEL_HELP_LINK "https://quorandel.example/" CACHE STRING
    "The address Apps & features gives for help with the installed program")
  set(QUORANDEL_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR} CACHE PATH
    "Where the msi target puts the installer")
  # A reproducible build gives it the packages' date (cmake/reproducible.cmake).
  add_custom_target(msi
    COMMAND ${QUORANDEL_SOURCE_DATE_ENV} ${PROJECT_SOURCE_DIR}/tools/build_msi.sh ${PROJECT_BINARY_DIR}
      ${PROJECT_SOURCE_DIR}/res/quorandel.wxs ${PROJECT_SOURCE_DIR}/res/quorandel.ico
      ${PROJECT_VERSION} ${msi_product_code} ${QUORANDEL_HELP_LINK} ${QUORANDEL_PACKAGE_DIRECTORY}
    VERBATIM)
  add_dependencies(msi quorandel quorandel_scr)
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
