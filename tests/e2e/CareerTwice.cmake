# A career from a first start (the tutorial run first), played twice headless with the same
# seed: the host ends well both times, prints a line per run and the career's line, keeps a
# picture of each screen it came to with their contact sheet, and the second career draws the
# same frames and leaves the same settings file.
include(${CMAKE_CURRENT_LIST_DIR}/../host/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(career a b)
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 5 --runs ${RUNS} --frames 60000
                          --writable ${OUT}/${career} --screens ${OUT}/${career}-screens
                          --frame-hashes ${OUT}/${career}.frames
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_host_run("career ${career}" "${rc}" "${out}${err}")
  string(REGEX MATCHALL "run: over, " overs "${out}")
  list(LENGTH overs count)
  if(NOT count EQUAL RUNS)
    message(FATAL_ERROR "career ${career}: ${count} runs over, not ${RUNS}\n${out}")
  endif()
  if(NOT out MATCHES "career: runs ${RUNS}, rank [1-9][0-9]*, missions accomplished [1-9][0-9]*, achievements unlocked [0-9]+, coins earned [0-9]+, coins spent [0-9]+, best distance [1-9][0-9]*")
    message(FATAL_ERROR "career ${career}: no career line\n${out}")
  endif()
  foreach(screen menu run mission-accomplished game-over shop screens)
    if(NOT EXISTS ${OUT}/${career}-screens/${screen}.png)
      message(FATAL_ERROR "career ${career}: no picture of the ${screen} screen\n${err}")
    endif()
  endforeach()
endforeach()
check_same_frame_hashes(${OUT}/a.frames ${OUT}/b.frames "the same career twice drew different frames")
check_same_settings(${OUT}/a/settings.plist ${OUT}/b/settings.plist
                    "the same career twice left different settings files")
