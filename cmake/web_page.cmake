# The page: the program built to WebAssembly, with the pause between frames
# through Asyncify (the frame loop keeps its shape: a pass, then a pause in
# which the browser has its turn), its WebAssembly inside its script, and
# that script inside one HTML file of ours (tools/seal_page.js) that loads
# nothing more. Included from src/app on the web build.
add_executable(quorandel_module page_main.cpp)
target_link_libraries(quorandel_module PRIVATE quorandel_app quorandel_entry)
# Its memory grows by what the surfaces ask, no more: a 4K page's four
# surfaces (the back buffer, the fade layer, the window's pixels and the
# canvas's bytes) are most of it. The program's stack is shallow.
# (SINGLE_FILE's WebAssembly is compiled from the script at once: an
# asynchronous start would fetch it from its data: address, which the page's
# policy refuses, as it refuses every address.)
target_link_options(quorandel_module PRIVATE
  -sASYNCIFY -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sENVIRONMENT=web -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sMEMORY_GROWTH_GEOMETRIC_STEP=0 -sTOTAL_STACK=1048576)

set(QUORANDEL_PAGE ${PROJECT_BINARY_DIR}/quorandel.html CACHE INTERNAL "The page, as built")
set(page_sources ${PROJECT_SOURCE_DIR}/res/web/quorandel.html.in ${PROJECT_SOURCE_DIR}/res/web/page.js)
add_custom_command(OUTPUT ${QUORANDEL_PAGE}
  COMMAND ${QUORANDEL_NODE} ${PROJECT_SOURCE_DIR}/tools/seal_page.js ${page_sources}
    $<TARGET_FILE:quorandel_module> ${QUORANDEL_PAGE}
  DEPENDS quorandel_module ${page_sources} ${PROJECT_SOURCE_DIR}/tools/seal_page.js
  VERBATIM)
add_custom_target(page ALL DEPENDS ${QUORANDEL_PAGE})

# The packages' build puts it beside the Debian package and the Windows zip.
set(QUORANDEL_PACKAGE_DIRECTORY "" CACHE PATH "Where the page target also puts the page")
if(QUORANDEL_PACKAGE_DIRECTORY)
  add_custom_command(TARGET page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORANDEL_PACKAGE_DIRECTORY}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORANDEL_PAGE} ${QUORANDEL_PACKAGE_DIRECTORY}/quorandel.html
    VERBATIM)
endif()
