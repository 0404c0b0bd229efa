# The web build's tools. Emscripten's JavaScript optimizer needs Debian's
# Node.js modules (acorn), which a Node.js of another origin does not look
# for; every compile and link is told where they are.
find_program(QUORANDEL_NODE NAMES nodejs node)
quorandel_require(QUORANDEL_NODE Node.js nodejs)
set(QUORANDEL_NODE_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORANDEL_NODE_ENV} ${CMAKE_CXX_COMPILER_LAUNCHER})
set(CMAKE_CXX_LINKER_LAUNCHER ${QUORANDEL_NODE_ENV} ${CMAKE_CXX_LINKER_LAUNCHER})
