# A run played to its end against the loopback leaderboard server answering slowly, not at all
# and with garbage: the end-of-run chain completes, the run is counted, and nothing is logged
# as a fault. PEER is the server's script; PYTHON runs it.
include(${CMAKE_CURRENT_LIST_DIR}/../host/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(mode slow down garbage)
  # The server prints its port, then serves until the kill below.
  execute_process(COMMAND sh -c "${PYTHON} -u ${PEER} --fault all=${mode} > ${OUT}/${mode}.port 2>&1 & echo $!"
                  OUTPUT_VARIABLE pid OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(port "")
  foreach(attempt RANGE 50)
    if(EXISTS ${OUT}/${mode}.port)
      file(READ ${OUT}/${mode}.port text)
      if(text MATCHES "port ([0-9]+)")
        set(port ${CMAKE_MATCH_1})
        break()
      endif()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
  endforeach()
  if(NOT port)
    execute_process(COMMAND kill ${pid})
    message(FATAL_ERROR "${mode}: the leaderboard server did not start")
  endif()
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 3 --frames 20000
                          --writable ${OUT}/${mode} --leaderboard-url http://127.0.0.1:${port}/
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  execute_process(COMMAND kill ${pid})
  check_host_run("${mode} server" "${rc}" "${out}${err}")
  if(NOT out MATCHES "run: over, ")
    message(FATAL_ERROR "${mode} server: the run did not end\n${out}${err}")
  endif()
  file(READ ${OUT}/${mode}/settings.plist settings)
  if(NOT settings MATCHES "<key>gameManagerGamesPlayed</key>[\n\t ]*<integer>1</integer>")
    message(FATAL_ERROR "${mode} server: the profile does not count the run\n${settings}")
  endif()
endforeach()
