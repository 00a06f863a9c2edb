# Runs the host headless for a few frames with a seed, then checks the screenshot's pixels
# (a black or blank frame fails), the seed's log line, and that bad options fail fast.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(NOT DEFINED RENDERER)
  set(RENDERER gl)
endif()
execute_process(COMMAND ${HOST} --headless --demo --frames 30 --seed 7 --writable ${OUT}/writable
                        --screenshot ${OUT}/shot.png --renderer ${RENDERER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skerrin exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${OUT}/shot.png)
  message(FATAL_ERROR "no screenshot written\n${err}")
endif()
file(READ ${OUT}/shot.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is not a PNG: ${head}")
endif()
execute_process(COMMAND ${CHECK} ${OUT}/shot.png RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE checkErr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot does not show the demo: ${checkErr}")
endif()
if(RENDERER STREQUAL "gl" AND NOT "${out}${err}" MATCHES "GlBackend: OpenGL ES on")
  if("${out}${err}" MATCHES "no OpenGL ES context")
    message("skipped: no OpenGL ES context here (EGL on Mesa's surfaceless platform, scripts/deps.sh)")
    return()
  endif()
  message(FATAL_ERROR "the screenshot was not drawn with OpenGL ES\n${err}")
endif()
if(NOT "${out}${err}" MATCHES "random seed 7 ")
  message(FATAL_ERROR "no log line with the seed\n${err}")
endif()

# Each of these stops before start-up with status 2 and a line naming the option.
set(cases
  "--assets ${OUT}/none|no such folder"
  "--assets ${OUT}|holds no game assets"
  "--frames=ten|not a whole number"
  "--language xx|unknown language")
check_host_refuses(${HOST} "--headless;--no-java;--writable;${OUT}/writable" ${cases})

# The README's example script: its tap on the menu starts the run, and its back key at the end
# pauses it, so the last frames stand still.
execute_process(COMMAND ${HOST} --headless --no-java --frames 900 --seed 1
                        --script ${CMAKE_CURRENT_LIST_DIR}/../../scripts/startRun.script
                        --writable ${OUT}/example --frame-hashes ${OUT}/example.frames
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "Run starts: 1 player")
  message(FATAL_ERROR "the README's script did not start a run (exit ${rc})\n${err}")
endif()
file(STRINGS ${OUT}/example.frames hashes)
list(SUBLIST hashes 880 20 paused)
list(TRANSFORM paused REPLACE "^[0-9]+ " "")
list(REMOVE_DUPLICATES paused)
list(LENGTH paused different)
if(NOT different EQUAL 1)
  message(FATAL_ERROR "the README's script: the run did not stand still after the back key")
endif()
