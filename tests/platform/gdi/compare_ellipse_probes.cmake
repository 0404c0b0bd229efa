# Runs the ellipse probe of the Windows build under Wine (Wine's GDI, the
# reference) and the probe of the native build (our layer), and fails on the
# first case whose surfaces differ, naming the case and its first differing
# pixel.
#
#   cmake -DWINE=wine -DGDI_PROBE=<.exe> -DOUR_PROBE=<native probe>
#         -DWORK_DIR=<dir> -P compare_probes.cmake
cmake_minimum_required(VERSION 3.25)

foreach(probe IN ITEMS GDI_PROBE OUR_PROBE)
  if(NOT EXISTS "${${probe}}")
    message(FATAL_ERROR
      "The ellipse probe ${${probe}} is missing. Both builds are needed: "
      "cmake --build --preset native && cmake --build --preset win32 (make test builds both).")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WORK_DIR}")

# run_probe(<gdi|ours> <output name> [case]): runs one side's probe in WORK_DIR.
# Our layer draws on memory surfaces only here, so it needs no display.
function(run_probe side output)
  if(side STREQUAL "gdi")
    set(command "${WINE}" "${GDI_PROBE}")
  else()
    set(command "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy "${OUR_PROBE}")
  endif()
  execute_process(COMMAND ${command} ${output} ${ARGN}
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
  if(NOT result EQUAL 0 OR NOT EXISTS "${WORK_DIR}/${output}")
    message(FATAL_ERROR "The ${side} ellipse probe failed (${result}):\n${errors}")
  endif()
endfunction()

function(read_lines output variable)
  file(STRINGS "${WORK_DIR}/${output}" lines NO_HEX_CONVERSION)
  set(${variable} "${lines}" PARENT_SCOPE)
endfunction()

function(describe_pixel class variable)
  if(class STREQUAL ".")
    set(name "the background")
  elseif(class STREQUAL "#")
    set(name "the pen's black")
  elseif(class STREQUAL "o")
    set(name "the brush")
  else()
    set(name "another colour")
  endif()
  set(${variable} "'${class}' (${name})" PARENT_SCOPE)
endfunction()

# Draws case `number` alone on both sides and reports its first differing pixel.
function(report_case number gdi_line our_line)
  run_probe(gdi gdi_case.txt ${number})
  run_probe(ours our_case.txt ${number})
  read_lines(gdi_case.txt gdi_rows)
  read_lines(our_case.txt our_rows)
  list(POP_FRONT gdi_rows gdi_header)
  list(POP_FRONT our_rows our_header)
  string(REGEX REPLACE "^case [0-9]+ surface ([0-9]+x[0-9]+) box (-?[0-9]+) (-?[0-9]+) (-?[0-9]+) (-?[0-9]+).*"
    "Ellipse(\\2, \\3, \\4, \\5) on a \\1 surface" drawing "${gdi_header}")
  set(where "Case ${number}, ${drawing}")
  set(files "Both sides' pixels: ${WORK_DIR}/gdi_case.txt and ${WORK_DIR}/our_case.txt")
  if(NOT gdi_header STREQUAL our_header)
    message(FATAL_ERROR "${where}: the calls differ.\n  GDI:  ${gdi_header}\n  ours: ${our_header}")
  endif()
  foreach(gdi_row our_row IN ZIP_LISTS gdi_rows our_rows)
    if(gdi_row STREQUAL our_row)
      continue()
    endif()
    string(REGEX REPLACE "^row ([0-9]+) .*" "\\1" y "${gdi_row}")
    string(REGEX REPLACE "^row [0-9]+ " "" gdi_pixels "${gdi_row}")
    string(REGEX REPLACE "^row [0-9]+ " "" our_pixels "${our_row}")
    string(LENGTH "${gdi_pixels}" width)
    math(EXPR last "${width} - 1")
    foreach(x RANGE ${last})
      string(SUBSTRING "${gdi_pixels}" ${x} 1 gdi_pixel)
      string(SUBSTRING "${our_pixels}" ${x} 1 our_pixel)
      if(NOT gdi_pixel STREQUAL our_pixel)
        describe_pixel("${gdi_pixel}" gdi_said)
        describe_pixel("${our_pixel}" our_said)
        message(FATAL_ERROR "${where}: first difference at pixel (${x}, ${y}): "
          "GDI has ${gdi_said}, ours ${our_said}.\n${files}")
      endif()
    endforeach()
  endforeach()
  message(FATAL_ERROR "${where}: the surfaces differ in colours that both sides show as "
    "another colour.\n  GDI:  ${gdi_line}\n  ours: ${our_line}\n${files}")
endfunction()

run_probe(gdi gdi.txt)
run_probe(ours ours.txt)
read_lines(gdi.txt gdi_lines)
read_lines(ours.txt our_lines)
set(case_lines "${gdi_lines}")
list(FILTER case_lines INCLUDE REGEX "^case ")
list(LENGTH case_lines case_count)
if(case_count EQUAL 0)
  message(FATAL_ERROR "The GDI ellipse probe wrote no cases.")
endif()

foreach(gdi_line our_line IN ZIP_LISTS gdi_lines our_lines)
  if(gdi_line STREQUAL our_line)
    continue()
  endif()
  if(gdi_line MATCHES "^case ([0-9]+) ")
    report_case(${CMAKE_MATCH_1} "${gdi_line}" "${our_line}")
  endif()
  foreach(side IN ITEMS gdi_line our_line)
    if(${side} STREQUAL "")
      set(${side} "(nothing: the dump ends here)")
    endif()
  endforeach()
  message(FATAL_ERROR "The ellipse probes differ:\n  GDI:  ${gdi_line}\n  ours: ${our_line}")
endforeach()
message(STATUS "Ellipse: our layer draws all ${case_count} cases exactly as Wine's GDI does.")
