# Two autoplayed runs from a saved profile at rank 2 (rank 1 rewarded) whose four missions are
# accomplished, the tutorial done. Before each tap to play the autoplay opens the missions pop-up
# from the row of the menu's options clip and closes it with a tap beside it. After the first run
# the mission-accomplished screen pays the rows and promotes the player to rank 3: the autoplay presses the back key on it
# (get-it, then next) and taps the button of each unlock pop-up (the vehicle of rank 3 and the
# two-player mode). Checks: the host ends well, no fault was logged, both pop-ups were closed,
# the chain went on to the game-over screen and the second run, and the profile holds the new
# rank, the paid missions and the unlocks (the two-player badge cleared again by the second
# menu's visit of the setup).
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
write_settings(${OUT}/writable MilitarRange1Rewarded TutorialDone Mission10160Accomplished Mission10090Accomplished
               Mission10450Accomplished Mission10030Accomplished)
execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 5 --runs 2 --frames ${FRAMES}
                        --writable ${OUT}/writable
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}${err}")
check_host_run("the rank-up runs" "${rc}" "${log}")

function(expect_count pattern count what)
  string(REGEX MATCHALL "${pattern}" found "${log}")
  list(LENGTH found n)
  if(NOT n EQUAL ${count})
    message(FATAL_ERROR "${n} ${what}, not ${count}\n${log}")
  endif()
endfunction()
expect_count("autoplay: missions pop-up opened at frame" 2 "missions pop-ups opened")
expect_count("autoplay: missions pop-up closed at frame" 2 "missions pop-ups closed")
expect_count("autoplay: tap to play at frame" 2 "taps to play")
expect_count("autoplay: unlock pop-up closed at frame" 2 "unlock pop-ups closed")
expect_count("\nrun: over|^run: over" 2 "runs over")
if(NOT log MATCHES "autoplay: back key on the mission-accomplished screen")
  message(FATAL_ERROR "the mission-accomplished screen never showed\n${log}")
endif()

file(READ ${OUT}/writable/settings.plist settings)
set(stored "MilitarRange2Rewarded")
foreach(id 10160 10090 10450 10030)
  list(APPEND stored "Mission${id}Rewarded")
endforeach()
foreach(key ${stored})
  if(NOT settings MATCHES "<key>${key}</key>[\n\t ]*<true/>")
    message(FATAL_ERROR "the profile does not hold ${key}\n${settings}")
  endif()
endforeach()
# The promotion sets the two-player badge; the second menu's setup, opened from its row, clears it.
if(NOT log MATCHES "autoplay: two-player setup opened")
  message(FATAL_ERROR "the second menu did not open the two-player setup\n${log}")
endif()
if(NOT settings MATCHES "<key>gameManagerNotificationMultiplayer</key>[\n\t ]*<false/>")
  message(FATAL_ERROR "the two-player badge was not set and cleared\n${settings}")
endif()
if(NOT settings MATCHES "<key>gameManagerGamesPlayed</key>[\n\t ]*<integer>2<")
  message(FATAL_ERROR "the profile does not count two runs\n${settings}")
endif()
