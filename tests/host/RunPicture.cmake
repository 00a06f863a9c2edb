# Plays the start of a seeded run headless and checks its picture with screenshot_check --run:
# the first avatar riding the boat and the sea below it.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 3 --frames 2400 --writable ${OUT}/writable
                        --screenshot ${OUT}/run.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_host_run("the run" "${rc}" "${out}${err}")
execute_process(COMMAND ${CHECK} --run ${OUT}/run.png RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE checkErr)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run's picture (${OUT}/run.png) does not show the soldier on the sea: ${checkErr}")
endif()
