# Plays a seeded run twice headless with --autoplay and checks: the host ends well, the run
# reached the game's end (the game's capture, and a saved profile that counts the run with the
# figures the game logged at its end), no fault was logged, the summary line is printed, and the
# second run with the same seed draws the same frames and leaves the same settings file and last
# picture. Then the start of the run once more, small, drawn when read and with every frame drawn
# (a machine many times slower): the same frames.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(run a b)
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 3 --frames ${FRAMES}
                          --writable ${OUT}/${run} --screenshot ${OUT}/${run}.png
                          --frame-hashes ${OUT}/${run}.frames
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err_${run})
  set(log "${out_${run}}${err_${run}}")
  check_host_run("run ${run}" "${rc}" "${log}")
  if(NOT log MATCHES "autoplay: tap to play at frame")
    message(FATAL_ERROR "run ${run}: the autoplay never tapped to play\n${log}")
  endif()
  if(NOT out_${run} MATCHES "run: (over|stopped at the frame limit), distance [0-9]+, kills [0-9]+, coins [0-9]+, stage [0-9]+, frames [0-9]+")
    message(FATAL_ERROR "run ${run}: no summary line\n${out_${run}}")
  endif()
  if(NOT EXISTS ${OUT}/${run}/settings.plist)
    message(FATAL_ERROR "run ${run}: no settings file written")
  endif()
  file(READ ${OUT}/${run}/settings.plist settings)
  if(EXISTS ${OUT}/${run}/screenshot.png)
    # The run is over: the end-of-run bookkeeping saved it in the profile.
    if(NOT out_${run} MATCHES "run: over")
      message(FATAL_ERROR "run ${run}: the game captured its end but the autoplay went on\n${log}")
    endif()
    if(NOT settings MATCHES "<key>gameManagerGamesPlayed</key>[\n\t ]*<integer>[1-9]")
      message(FATAL_ERROR "run ${run}: the run is over but the profile does not count it\n${settings}")
    endif()
    # The run's own figures, as the game logged them at its end, are the summary's and what the
    # profile saved.
    if(NOT log MATCHES "Run over: distance ([0-9]+), kills ([0-9]+), coins ([0-9]+), stage ([0-9]+)")
      message(FATAL_ERROR "run ${run}: the game logged no end of its run\n${log}")
    endif()
    set(bests "BestDistance=${CMAKE_MATCH_1}" "BestKills=${CMAKE_MATCH_2}" "BestMoneyEarned=${CMAKE_MATCH_3}"
              "BestLevel=${CMAKE_MATCH_4}")
    set(figures "distance ${CMAKE_MATCH_1}, kills ${CMAKE_MATCH_2}, coins ${CMAKE_MATCH_3}, stage ${CMAKE_MATCH_4}")
    if(NOT out_${run} MATCHES "run: over, ${figures}, ")
      message(FATAL_ERROR "run ${run}: the summary does not give the run's figures (${figures})\n${out_${run}}")
    endif()
    # A first run: its figures are the profile's bests too.
    foreach(best IN LISTS bests)
      string(REGEX REPLACE "=.*" "" key "${best}")
      string(REGEX REPLACE ".*=" "" value "${best}")
      if(NOT settings MATCHES "<key>gameManager${key}</key>[\n\t ]*<integer>${value}</integer>")
        message(FATAL_ERROR "run ${run}: the profile's ${key} is not the run's ${value}\n${settings}")
      endif()
    endforeach()
  else()
    message(FATAL_ERROR "run ${run}: not over after ${FRAMES} frames\n${out_${run}}")
  endif()
endforeach()
check_same_settings(${OUT}/a/settings.plist ${OUT}/b/settings.plist "the same seed left different settings files")
file(SHA256 ${OUT}/a.png a)
file(SHA256 ${OUT}/b.png b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the same seed left different last frames (${OUT}/a.png, ${OUT}/b.png)")
endif()

check_same_frame_hashes(${OUT}/a.frames ${OUT}/b.frames "the same seed drew different frames")

foreach(draw skip every)
  set(mode)
  if(draw STREQUAL every)
    set(mode --draw-every-frame)
  endif()
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 5 --frames ${SHORT_FRAMES}
                          --window 320x240 ${mode} --writable ${OUT}/${draw} --frame-hashes ${OUT}/${draw}.frames
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_host_run("the small run (${draw})" "${rc}" "${out}${err}")
  # Stopped in the middle of the run: the figures so far, and a real-time factor that is not 0
  # even when every frame is drawn.
  if(NOT out MATCHES "run: stopped at the frame limit, distance [1-9][0-9]*, kills [0-9]+, coins [0-9]+, stage [0-9]+, frames ${SHORT_FRAMES}, wall [0-9.]+ s \\(([0-9.]+)x real time\\)")
    message(FATAL_ERROR "the small run (${draw}): no summary of the run so far\n${out}")
  endif()
  if(CMAKE_MATCH_1 STREQUAL "0")
    message(FATAL_ERROR "the small run (${draw}): a real-time factor of 0\n${out}")
  endif()
endforeach()
check_same_frame_hashes(${OUT}/skip.frames ${OUT}/every.frames "drawing every frame changed the run")
