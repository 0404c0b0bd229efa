# The hack's description as xscreensaver-settings reads it, through libxml2
# as it does: a well-formed file whose settings are the kinds it shows (a
# slider is a <number type="slider"> whose arg holds % for the value, within
# low..high around its default; a check box a <boolean> that sets an
# argument), each passing an option the hack takes with the hack's own
# default and range.
if(NOT XMLLINT)
  message(FATAL_ERROR "xmllint is not installed (Debian: libxml2-utils)")
endif()

function(xpath query out)
  execute_process(COMMAND ${XMLLINT} --nonet --xpath "${query}" ${CONFIG}
    RESULT_VARIABLE status OUTPUT_VARIABLE value ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CONFIG}: ${query}: ${errors}")
  endif()
  string(STRIP "${value}" value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect query wanted)
  xpath("${query}" value)
  if(NOT value STREQUAL wanted)
    message(FATAL_ERROR "${CONFIG}: ${query} is \"${value}\", not \"${wanted}\"")
  endif()
endfunction()

expect("string(/screensaver/@name)" "quorandel")
expect("string(/screensaver/command/@arg)" "--root")
expect("count(/screensaver/number)" "3")
expect("count(/screensaver/boolean)" "1")

# id, arg, low, high, default, convert (- for none): the hack's options and
# ranges; the frame rate's slider runs against the pause, as other hacks' do.
foreach(slider
    "delay;--delay %;0;100000;10000;invert"
    "trail;--trail %;1;8;1;-"
    "size;--size %;100;400;100;-")
  list(GET slider 0 id)
  set(element "/screensaver/number[@id='${id}']")
  expect("string(${element}/@type)" "slider")
  list(GET slider 1 arg)
  expect("string(${element}/@arg)" "${arg}")
  list(GET slider 2 low)
  expect("string(${element}/@low)" "${low}")
  list(GET slider 3 high)
  expect("string(${element}/@high)" "${high}")
  list(GET slider 4 default)
  expect("string(${element}/@default)" "${default}")
  list(GET slider 5 convert)
  if(convert STREQUAL "-")
    set(convert "")
  endif()
  expect("string(${element}/@convert)" "${convert}")
  xpath("string(${element}/@_label)" label)
  if(label STREQUAL "")
    message(FATAL_ERROR "${CONFIG}: the ${id} slider has no label")
  endif()
endforeach()

expect("string(/screensaver/boolean[@id='showfps']/@arg-set)" "--fps")
expect("string(/screensaver/boolean[@id='showfps']/@_label)" "Show frame rate")
