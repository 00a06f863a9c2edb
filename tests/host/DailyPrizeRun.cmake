# From a saved state with a prize waiting today and the tutorial done (level 1, today's word complete with an S
# recorded an hour before the seeded clock starts, not claimed), plays an autoplayed run in the
# zone UTC and checks: the autoplay opened the menu's daily-reward pop-up before its tap to
# play, the run ended, the daily-prize screen came and the back key claimed it, the screen left
# and the run was over; the profile holds the level's coins and the flags. Then the same seed
# three times more, stopped where the pop-up, the prize screen and the coin prize show, each
# screenshot a picture with its bright texts (a person looks at them: pop-up.png, prize.png,
# paid.png in the test's folder).
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})

function(saved_state dir)
  math(EXPR recorded "1800000000 - 3600")
  write_settings(${dir} DailyRewardLastLetterPicked=27 DailyRewardLevel=1 DailyRewardNextLetter=0
                 DailyRewardRewarded=false DailyRewardTimeLastLetterPickedString=s:${recorded}
                 OldDailyRewardReset TutorialDone)
endfunction()

function(play dir frames shot result)
  saved_state(${dir})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${HOST} --headless --autoplay --no-java --seed 3
                          --frames ${frames} --writable ${dir} --screenshot ${shot}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_host_run("${dir}" "${rc}" "${out}${err}")
  set(${result} "${out}${err}" PARENT_SCOPE)
endfunction()

play(${OUT}/whole 12000 ${OUT}/last.png log)
foreach(line "autoplay: daily-reward pop-up opened at frame ([0-9]+)" "autoplay: tap to play at frame"
             "autoplay: back key claims the daily prize at frame ([0-9]+)" "DailyReward: the prize of level 1 paid \\(type 5\\)"
             "autoplay: the daily-prize screen has left at frame" "run: over")
  if(NOT log MATCHES "${line}")
    message(FATAL_ERROR "no \"${line}\" in the run\n${log}")
  endif()
endforeach()
string(REGEX MATCH "pop-up opened at frame ([0-9]+)" _ "${log}")
set(opened ${CMAKE_MATCH_1})
string(REGEX MATCH "claims the daily prize at frame ([0-9]+)" _ "${log}")
set(claimed ${CMAKE_MATCH_1})
string(REGEX MATCHALL "claims the daily prize" claims "${log}")
list(LENGTH claims claimCount)
if(NOT claimCount EQUAL 1)
  message(FATAL_ERROR "the prize was claimed ${claimCount} times\n${log}")
endif()
if(log MATCHES "tap to play at frame [0-9]+.*pop-up opened")
  message(FATAL_ERROR "the pop-up came after the tap to play\n${log}")
endif()
file(READ ${OUT}/whole/settings.plist settings)
foreach(key "<key>DailyRewardRewarded</key>[\n\t ]*<true/>" "<key>DailyRewardLastPrizeTypeLevel1</key>[\n\t ]*<integer>5<"
            "<key>DailyRewardLevel</key>[\n\t ]*<integer>1<" "<key>gameManagerGamesPlayed</key>[\n\t ]*<integer>1<")
  if(NOT settings MATCHES "${key}")
    message(FATAL_ERROR "the saved settings lack ${key}\n${settings}")
  endif()
endforeach()

math(EXPR popUpFrame "${opened} + 60")
math(EXPR prizeFrame "${claimed} - 5")
math(EXPR paidFrame "${claimed} + 40")
check_screenshots(${OUT} ${CHECK} pop-up ${popUpFrame} prize ${prizeFrame} paid ${paidFrame})
