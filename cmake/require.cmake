# quorandel_require(FOUND WHAT PACKAGE): stops the configure when FOUND is
# false, naming what is missing and the Debian package that provides it.
function(quorandel_require found what package)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install ${package}")
  endif()
endfunction()
