# Runs the host headless for a few frames and checks that it wrote a non-empty PNG.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${HOST} --headless --demo --frames 30 --writable ${OUT}/writable
                        --screenshot ${OUT}/shot.png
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
