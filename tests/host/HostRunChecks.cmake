# What every scripted run of the host must show: status 0 and none of the lines that mean a
# fault (a crash report, a sanitizer, a failed assertion, a refused input). `what` names the
# run in the message.
function(check_host_run what rc log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: skerrin exited with ${rc}\n${log}")
  endif()
  foreach(fault "fault" "runtime error" "AddressSanitizer" "Assertion" "refused")
    if(log MATCHES "${fault}")
      message(FATAL_ERROR "${what} logged \"${fault}\"\n${log}")
    endif()
  endforeach()
endfunction()
