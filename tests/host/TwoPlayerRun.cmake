# From a saved profile at rank 3 (ranks 1 and 2 rewarded, the tutorial done) that owns every
# avatar and vehicle, with three new items and the two-player mark waiting: before its first run
# the autoplay drops the menu's options clip and visits the settings, daily-reward and missions
# pop-ups from its rows, enters the shop by the menu's shop button and comes back, then opens the
# two-player setup from the clip, confirms player 1 on his profile's avatar and vehicle, moves
# player 2 to the next ones and plays the two-player run. Checks: the host ends well with no
# fault, the visits came in that order before the run, the run ended, and the profile holds two
# different avatars and vehicles. Then the same seed stopped on the menu, on the open clip and on
# the setup with both players confirmed, each screenshot a picture (a person looks at them:
# menu.png, clip.png, setup.png in the test's folder).
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})

function(saved_profile dir)
  set(owned "")
  foreach(name Mambo Rous Vincent Arnold Jacqueline Amber Sambinho Han Drakhelis Sammy King Wukong Leader
               Lifeguard President Zombie)
    list(APPEND owned Avatar${name}Purchased)
  endforeach()
  foreach(name Boat Shark Pirate Surf Hippo Police Submarine Yacht Carriage Bike Dragon Car Cloud)
    list(APPEND owned Vehicle${name}Purchased)
  endforeach()
  write_settings(${dir} MilitarRange1Rewarded MilitarRange2Rewarded TutorialDone
                 gameManagerNotificationMultiplayer gameManagerNewItems=3 ${owned})
endfunction()

function(play dir frames shot result)
  saved_profile(${dir})
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 4 --frames ${frames} --writable ${dir}
                          --screenshot ${shot}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_host_run("${dir}" "${rc}" "${out}${err}")
  set(${result} "${out}${err}" PARENT_SCOPE)
endfunction()

play(${OUT}/whole ${FRAMES} ${OUT}/last.png log)
set(order "autoplay: settings pop-up opened at frame ([0-9]+)" "autoplay: settings pop-up closed"
          "autoplay: daily-reward pop-up closed" "autoplay: missions pop-up closed"
          "autoplay: to the shop from the menu" "autoplay: back from the shop to the menu"
          "autoplay: two-player setup opened" "autoplay: two-player play at frame ([0-9]+)"
          "autoplay: the run is over")
set(rest "${log}")
foreach(line ${order})
  string(REGEX MATCH "${line}.*" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "no \"${line}\" after the steps before it\n${log}")
  endif()
  set(rest "${found}")
endforeach()
if(NOT log MATCHES "run: over")
  message(FATAL_ERROR "the run did not end\n${log}")
endif()
if(log MATCHES "tap to play at frame")
  message(FATAL_ERROR "a one-player run was started\n${log}")
endif()
string(REGEX MATCH "settings pop-up opened at frame ([0-9]+)" _ "${log}")
set(settingsFrame ${CMAKE_MATCH_1})
string(REGEX MATCH "two-player play at frame ([0-9]+)" _ "${log}")
set(playFrame ${CMAKE_MATCH_1})

file(READ ${OUT}/whole/settings.plist settings)
foreach(key Avatar Vehicle)
  string(REGEX MATCH "<key>gameManager${key}</key>[\n\t ]*<integer>([0-9]+)<" _ "${settings}")
  set(first ${CMAKE_MATCH_1})
  string(REGEX MATCH "<key>gameManager${key}Player2</key>[\n\t ]*<integer>([0-9]+)<" _ "${settings}")
  set(second ${CMAKE_MATCH_1})
  if("${first}" STREQUAL "" OR "${second}" STREQUAL "" OR first EQUAL second)
    message(FATAL_ERROR "the players' ${key} types are \"${first}\" and \"${second}\"\n${settings}")
  endif()
endforeach()

math(EXPR menuFrame "${settingsFrame} - 40")
math(EXPR clipFrame "${settingsFrame} - 2")
math(EXPR setupFrame "${playFrame} - 2")
check_screenshots(${OUT} ${CHECK} menu ${menuFrame} clip ${clipFrame} setup ${setupFrame})
