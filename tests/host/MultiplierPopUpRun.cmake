# A scripted run past the tutorial and the first game (whose free revive waits for ever) that
# nobody steers: the run ends by itself, the back key pays the mission-accomplished screen's
# reward and its button leads to the game-over screen, whose shop button opens the shop; the
# header's multiplier button there opens the multiplier pop-up.
# The screenshot (popup.png in the test's folder, for a person to look at) shows its value.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
write_settings(${OUT}/writable DailyRewardRewarded OldDailyRewardReset TutorialDone gameManagerGamesPlayed=1)
file(WRITE ${OUT}/popup.script "# The tap to play; the run ends on its own.
420 tap 512 384
# The mission-accomplished screen: the back key pays, its button goes on.
3600 key back
3700 tap 704 672
# The game-over screen's shop button, then the header's multiplier button.
3950 tap 734 668
4260 tap 470 40
")
execute_process(COMMAND ${HOST} --headless --no-java --seed 3 --frames 4320 --window 1024x768 --writable ${OUT}/writable
                        --script ${OUT}/popup.script --screenshot ${OUT}/popup.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
check_host_run("the multiplier pop-up run" "${rc}" "${out}${err}")
if(NOT "${out}${err}" MATCHES "Run over")
  message(FATAL_ERROR "the run did not end\n${out}${err}")
endif()
execute_process(COMMAND ${CHECK} --multiplier ${OUT}/popup.png RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the screenshot shows no pop-up: ${out}${err}")
endif()
