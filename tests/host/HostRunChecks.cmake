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
