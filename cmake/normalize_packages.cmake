# Run by CPack on the packages it has made, before it copies them out
# (cmake/reproducible.cmake says why). A .deb is an ar archive, whose
# normalizer strip-nondeterminism runs only when asked.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "[.]deb$")
    set(type ar)
  elseif(package MATCHES "[.]zip$")
    set(type zip)
  else()
    message(FATAL_ERROR "No way known to normalize ${package}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
      ${CPACK_QUORANDEL_STRIP_NONDETERMINISM} --type ${type} --normalizers +${type}
      --timestamp ${CPACK_QUORANDEL_SOURCE_DATE_EPOCH} ${package}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "strip-nondeterminism failed on ${package}")
  endif()
endforeach()
