# quorandel_add_version_resource(TARGET DESCRIPTION): gives a Windows
# executable its version resource: the product name, DESCRIPTION as its file
# description, and the project's version.
function(quorandel_add_version_resource target description)
  set(version_major ${PROJECT_VERSION_MAJOR})
  set(version_minor ${PROJECT_VERSION_MINOR})
  set(version_patch ${PROJECT_VERSION_PATCH})
  foreach(part version_minor version_patch)
    if("${${part}}" STREQUAL "")
      set(${part} 0)
    endif()
  endforeach()
  # The file's name is known only at generation time (the target may set its
  # own suffix): configure the version first, then the name.
  set(target_file_name "$<TARGET_FILE_NAME:${target}>")
  set(configured ${PROJECT_BINARY_DIR}/res/${target}_version.rc.in)
  configure_file(${PROJECT_SOURCE_DIR}/res/version.rc.in ${configured} @ONLY)
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/res/${target}_version.rc INPUT ${configured})
  target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/res/${target}_version.rc)
endfunction()
