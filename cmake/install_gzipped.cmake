# quorandel_install_gzipped(FILE DESTINATION): installs FILE (made in the
# build tree) compressed as Debian keeps manual pages and changelogs: best
# compression, and no name or time stamp in the header, so that each build
# makes the same bytes.
find_program(QUORANDEL_GZIP NAMES gzip)
quorandel_require(QUORANDEL_GZIP gzip gzip)

function(quorandel_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${QUORANDEL_GZIP} -9n -c ${file} > ${compressed}
    DEPENDS ${file})
  string(MAKE_C_IDENTIFIER "gzip_${name}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
