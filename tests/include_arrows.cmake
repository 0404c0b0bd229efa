# The layers point one way: app -> render -> sim, render -> platform. This
# holds the sources to it, through what they include:
#   - the simulation and the pure arithmetic (PlaceDisc, the trails' extent,
#     ComputeViewFrame) reach no platform header, not even through a header
#     of ours, so they build and test on any machine;
#   - the simulation includes nothing of render or app;
#   - render includes nothing of app;
#   - outside the platform, src/ reaches the platform only through its public headers,
#     platform/win32.h and platform/foreign_window.h;
#   - the platform's GDI part includes no display library (SDL, X, Wayland)
#     and nothing of the other parts, not even through a header of its own;
#   - the window part includes no display library and no backend (x11/,
#     wayland/, sdl/), not even through a header of its own: it reaches them
#     only through the tables they fill;
#   - a backend includes nothing of the window part but the header of those
#     tables (window/display_driver.h): not the window record;
#   - the X and Wayland backends include no SDL header and nothing of each
#     other or of SDL's backend, which hands them what SDL made;
#   - the test harness's part for the simulation's tests (tests/harness:
#     expectations on bodies, the allocation counter, the figures) reaches no
#     platform header, and its part for the GDI part's tests (memory surfaces,
#     the plain frames) no display library and no other part.
# It fails naming the file and line of every include that breaks a rule.
#
#   cmake -DSOURCE_DIR=<src> -P include_arrows.cmake
cmake_minimum_required(VERSION 3.25)

# The project's includes of one file, as a list of "line|target" where
# target is the quoted or bracketed name, in the order they appear.
function(read_includes file result)
  file(STRINGS "${file}" lines)
  set(includes "")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      list(APPEND includes "${number}|${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${result} "${includes}" PARENT_SCOPE)
endfunction()

# Checks `files` for includes matching `forbidden` (but not the optional
# fifth argument, what is allowed among them) and, with `follow`, every
# header of ours they reach. Each finding is "file:line: includes target: what",
# and for a header reached through others, the file it was reached from.
function(check_files files forbidden what follow)
  set(allowed "")
  if(ARGC GREATER 4)
    set(allowed "${ARGV4}")
  endif()
  set(findings "")
  set(queue "")
  foreach(file IN LISTS files)
    list(APPEND queue "${file}|")
  endforeach()
  set(seen "")
  while(queue)
    list(POP_FRONT queue entry)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(LENGTH parts count)
    set(via "")
    if(count GREATER 1)
      list(GET parts 1 via)
    endif()
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${file}")
    file(RELATIVE_PATH shown "${SOURCE_DIR}/.." "${file}")
    read_includes("${file}" includes)
    foreach(include IN LISTS includes)
      string(REGEX MATCH "^([0-9]+)\\|(.*)$" _ "${include}")
      set(number "${CMAKE_MATCH_1}")
      set(target "${CMAKE_MATCH_2}")
      set(let_through FALSE)
      if(allowed AND target MATCHES "${allowed}")
        set(let_through TRUE)
      endif()
      if(target MATCHES "${forbidden}" AND NOT let_through)
        set(finding "${shown}:${number}: includes ${target}: ${what}")
        if(via)
          string(APPEND finding " (reached from ${via})")
        endif()
        list(APPEND findings "${finding}")
      elseif(follow AND EXISTS "${SOURCE_DIR}/${target}")
        set(from "${via}")
        if(NOT from)
          set(from "${shown}")
        endif()
        list(APPEND queue "${SOURCE_DIR}/${target}|${from}")
      endif()
    endforeach()
  endwhile()
  set(all_findings "${all_findings};${findings}" PARENT_SCOPE)
endfunction()

if(NOT IS_DIRECTORY "${SOURCE_DIR}/sim" OR NOT IS_DIRECTORY "${SOURCE_DIR}/render")
  message(FATAL_ERROR "SOURCE_DIR (${SOURCE_DIR}) is not the program's src/")
endif()

file(GLOB sim_files "${SOURCE_DIR}/sim/*.h" "${SOURCE_DIR}/sim/*.cpp")
file(GLOB pure_files
  "${SOURCE_DIR}/render/disc_placement.*"
  "${SOURCE_DIR}/render/trail_extent.*"
  "${SOURCE_DIR}/app/view_framing.*")
file(GLOB render_files "${SOURCE_DIR}/render/*.h" "${SOURCE_DIR}/render/*.cpp")
file(GLOB_RECURSE app_files "${SOURCE_DIR}/app/*.h" "${SOURCE_DIR}/app/*.cpp")
file(GLOB gdi_files "${SOURCE_DIR}/platform/gdi/*.h" "${SOURCE_DIR}/platform/gdi/*.cpp")
file(GLOB window_files "${SOURCE_DIR}/platform/window/*.h" "${SOURCE_DIR}/platform/window/*.cpp")
file(GLOB x11_files "${SOURCE_DIR}/platform/x11/*.h" "${SOURCE_DIR}/platform/x11/*.cpp")
file(GLOB wayland_files "${SOURCE_DIR}/platform/wayland/*.h"
  "${SOURCE_DIR}/platform/wayland/*.cpp")
file(GLOB sdl_files "${SOURCE_DIR}/platform/sdl/*.h" "${SOURCE_DIR}/platform/sdl/*.cpp")
set(harness_dir "${SOURCE_DIR}/../tests/harness")
file(GLOB harness_sim_files "${harness_dir}/sim_expect.*" "${harness_dir}/allocation_counter.*"
  "${harness_dir}/figures.*")
file(GLOB harness_gdi_files "${harness_dir}/test_surface.*" "${harness_dir}/plain_frames.*")
if(NOT harness_sim_files OR NOT harness_gdi_files OR NOT sim_files OR NOT pure_files OR NOT render_files OR NOT app_files OR NOT gdi_files
   OR NOT window_files OR NOT x11_files OR NOT wayland_files OR NOT sdl_files)
  message(FATAL_ERROR "no sources of the simulation, the pure arithmetic, render, app or "
    "one of the platform's parts, or of the test harness's display-free libraries found")
endif()

set(all_findings "")
check_files("${sim_files};${pure_files}"
  "^(platform/|SDL|X11/)|^[Ww]indows\\.h$"
  "the simulation and the pure arithmetic include no platform header" TRUE)
check_files("${sim_files}" "^(render|app)/"
  "the simulation includes nothing of render or app" FALSE)
check_files("${render_files}" "^app/" "render includes nothing of app" FALSE)
check_files("${sim_files};${render_files};${app_files}" "^platform/"
  "outside the platform, only its public headers are included" FALSE
  "^platform/(win32|foreign_window)\\.h$")
check_files("${gdi_files}" "^(SDL|X11/|xcb/|wayland-)|^platform/(window|x11|wayland|sdl)/"
  "the GDI part includes no display library and nothing of the other parts" TRUE)
check_files("${window_files}" "^(SDL|X11/|xcb/|wayland-)|^platform/(x11|wayland|sdl)/"
  "the window part includes no display library and no backend" TRUE)
check_files("${x11_files};${wayland_files};${sdl_files}" "^platform/window/"
  "a backend includes nothing of the window part but its tables" TRUE
  "^platform/window/display_driver\\.h$")
check_files("${x11_files}" "^SDL|^platform/(wayland|sdl)/"
  "the X backend includes no SDL header and no other backend" TRUE)
check_files("${wayland_files}" "^SDL|^platform/(x11|sdl)/"
  "the Wayland backend includes no SDL header and no other backend" TRUE)

check_files("${harness_sim_files}" "^(platform/|render/|app/|SDL|X11/)|^[Ww]indows\\.h$"
  "the harness's part for the simulation's tests includes no platform header" TRUE)
check_files("${harness_gdi_files}" "^(SDL|X11/|xcb/|wayland-)|^platform/(window|x11|wayland|sdl)/"
  "the harness's part for the GDI part's tests includes no display library and no other part"
  TRUE)

list(REMOVE_ITEM all_findings "")
list(REMOVE_DUPLICATES all_findings)
if(all_findings)
  list(JOIN all_findings "\n  " text)
  message(FATAL_ERROR "Includes against the layers' direction:\n  ${text}")
endif()
list(LENGTH sim_files sims)
list(LENGTH pure_files pures)
list(LENGTH render_files renders)
list(LENGTH app_files apps)
list(LENGTH gdi_files gdis)
list(LENGTH window_files windows)
list(LENGTH x11_files x11s)
list(LENGTH wayland_files waylands)
list(LENGTH sdl_files sdls)
message(STATUS "Includes point one way (${sims} simulation, ${pures} pure arithmetic, "
  "${renders} render, ${apps} app, ${gdis} GDI part, ${windows} window part, ${x11s} X, "
  "${waylands} Wayland and ${sdls} SDL backend files and the headers they reach).")
