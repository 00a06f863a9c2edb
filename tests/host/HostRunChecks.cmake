# What every scripted run of the host must show: status 0 and none of the lines that mean a
# fault (a crash report, a sanitizer, a failed assertion, a refused input) or a frame the game
# drew that no sheet holds. `what` names the run in the message.
function(check_host_run what rc log)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what}: skerrin exited with ${rc}\n${log}")
  endif()
  foreach(fault "fault" "runtime error" "AddressSanitizer" "Assertion" "refused")
    if(log MATCHES "${fault}")
      message(FATAL_ERROR "${what} logged \"${fault}\"\n${log}")
    endif()
  endforeach()
  string(REGEX MATCH "[^\n]*(unknown (sprite )?frame|frames? [^\n]*missing|frame [^\n]* is not registered)[^\n]*"
         missing "${log}")
  if(missing)
    message(FATAL_ERROR "${what}: a frame is in no sheet: ${missing}\n${log}")
  endif()
endfunction()

# Each case is "options|reason": the host, given `common` and the case's options, stops before
# start-up with status 2 and a line matching the reason.
function(check_host_refuses host common)
  foreach(case ${ARGN})
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} options)
    math(EXPR bar "${bar} + 1")
    string(SUBSTRING "${case}" ${bar} -1 reason)
    separate_arguments(options UNIX_COMMAND "${options}")
    execute_process(COMMAND ${host} ${common} ${options}
                    TIMEOUT 30 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 2 OR NOT err MATCHES "${reason}")
      message(FATAL_ERROR "skerrin ${options}: exit ${rc}, expected 2 and \"${reason}\"\n${err}")
    endif()
  endforeach()
endfunction()

# Two runs' --frame-hashes files must hash every frame alike; `what` says what differed.
function(check_same_frame_hashes first second what)
  file(READ ${first} a)
  file(READ ${second} b)
  if(NOT a STREQUAL b)
    execute_process(COMMAND diff ${first} ${second} OUTPUT_VARIABLE diff)
    string(SUBSTRING "${diff}" 0 400 diff)
    message(FATAL_ERROR "${what}:\n${diff}")
  endif()
endfunction()

# Writes DIR/settings.plist, a saved profile as the game reads it at start-up, from its entries
# in order: "KEY" a true flag, "KEY=false" a false one, "KEY=N" an integer, "KEY=s:TEXT" a
# string.
function(write_settings dir)
  set(entries "")
  foreach(entry ${ARGN})
    if(entry MATCHES "^([^=]+)=s:(.*)$")
      string(APPEND entries "\t<key>${CMAKE_MATCH_1}</key>\n\t<string>${CMAKE_MATCH_2}</string>\n")
    elseif(entry MATCHES "^([^=]+)=false$")
      string(APPEND entries "\t<key>${CMAKE_MATCH_1}</key>\n\t<false/>\n")
    elseif(entry MATCHES "^([^=]+)=(-?[0-9]+)$")
      string(APPEND entries "\t<key>${CMAKE_MATCH_1}</key>\n\t<integer>${CMAKE_MATCH_2}</integer>\n")
    elseif(entry MATCHES "^[^=]+$")
      string(APPEND entries "\t<key>${entry}</key>\n\t<true/>\n")
    else()
      message(FATAL_ERROR "write_settings: \"${entry}\" is no entry")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/settings.plist "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n"
                                   "<dict>\n${entries}</dict>\n</plist>\n")
endfunction()

# Two runs' settings files must be the same but for the leaderboard's player ident, a fresh
# GUID of each installation (made when the game-over screen's ranking form first logs in).
function(check_same_settings first second what)
  foreach(side first second)
    file(READ ${${side}} text_${side})
    string(REGEX REPLACE "<key>leaderboardManagerMyPlayerIdent</key>[\n\t ]*<string>[^<]*</string>" ""
           text_${side} "${text_${side}}")
  endforeach()
  if(NOT text_first STREQUAL text_second)
    message(FATAL_ERROR "${what} (${first}, ${second})")
  endif()
endfunction()

# The caller's play(dir frames shot result) replayed once per NAME FRAMES pair, stopped at that
# frame into FOLDER/NAME.png, and each screenshot checked by CHECK to be a picture of the screen.
function(check_screenshots folder check)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name frames)
    play(${folder}/${name} ${frames} ${folder}/${name}.png ignored)
    execute_process(COMMAND ${check} ${folder}/${name}.png RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${name}.png (frame ${frames}) does not show the screen: ${err}")
    endif()
  endwhile()
endfunction()
