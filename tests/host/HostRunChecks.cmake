# What every scripted run of the host must show: status 0 and none of the lines that mean a
# fault (a crash report, a sanitizer, a failed assertion, a refused input) or a frame the game
# drew that no sheet holds. `what` names the run in the message.
function(check_host_run what rc log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: skerrin exited with ${rc}\n${log}")
  endif()
  foreach(fault "fault" "runtime error" "AddressSanitizer" "Assertion" "refused")
    if(log MATCHES "${fault}")
      message(FATAL_ERROR "${what} logged \"${fault}\"\n${log}")
    endif()
  endforeach()
  string(REGEX MATCH "[^\n]*(unknown (sprite )?frame|frames? [^\n]*missing|frame [^\n]* is not registered)[^\n]*"
         missing "${log}")
  if(missing)
    message(FATAL_ERROR "${what}: a frame is in no sheet: ${missing}\n${log}")
  endif()
endfunction()

# Each case is "options|reason": the host, given `common` and the case's options, stops before
# start-up with status 2 and a line matching the reason.
function(check_host_refuses host common)
  foreach(case ${ARGN})
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} options)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 reason)
    separate_arguments(options UNIX_COMMAND "${options}")
    execute_process(COMMAND ${host} ${common} ${options}
                    TIMEOUT 30 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "${reason}")
      message(FATAL_ERROR "skerrin ${options}: exit ${rc}, expected 2 and \"${reason}\"\n${err}")
    endif()
  endforeach()
endfunction()

# Two runs' --frame-hashes files must hash every frame alike; `what` says what differed.
function(check_same_frame_hashes first second what)
  file(READ ${first} a)
  file(READ ${second} b)
  if(NOT a STREQUAL b)
    execute_process(COMMAND diff ${first} ${second} OUTPUT_VARIABLE diff)
    string(SUBSTRING "${diff}" 0 400 diff)
    message(FATAL_ERROR "${what}:\n${diff}")
  endif()
endfunction()
