# A scripted run from a profile with the tutorial done that drops the menu's options clip, opens
# the settings pop-up from its row, switches a setting, closes the pop-up, presses the back key
# in the main menu and taps the quit button: the host ends at once with status 0 and its
# summary lines, and the settings file holds the switched setting.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
write_settings(${OUT}/writable TutorialDone)
# The options button (top right), the clip's settings row (its top row), the vibration toggle, a
# tap beside the pop-up, the back key, the quit button, on a 1024x768 window.
file(WRITE ${OUT}/script.txt
  "450 tap 976 48\n490 tap 877 50\n540 tap 692 434\n580 tap 50 700\n620 key back\n660 tap 512 500\n")
execute_process(COMMAND ${HOST} --headless --no-java --seed 3 --frames 2000 --script ${OUT}/script.txt
                        --writable ${OUT}/writable
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(log "${out}${err}")
check_host_run("the quit" "${rc}" "${log}")
if(NOT log MATCHES "skerrin: 66[0-9] frames")
  message(FATAL_ERROR "the host did not stop right after the quit button\n${log}")
endif()
file(READ ${OUT}/writable/settings.plist settings)
if(NOT settings MATCHES "<key>SettingsVibration</key>[\n\t ]*<true/>")
  message(FATAL_ERROR "the switched setting is not in the settings file\n${settings}")
endif()
