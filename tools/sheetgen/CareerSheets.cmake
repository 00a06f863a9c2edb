# The career's one-frame sheets: the ranks' large insignia ("range1" .. "range41", the frame of
# rank N named as its small one in sheets/rangeMini.txt without "Mini") and the missions' icons
# ("mission1" .. "mission66": icon K accomplished in sheet 2K - 1, not accomplished in 2K).
# Sets CAREER_SHEET_NAMES and, for each name, CAREER_SHEET_<name> (its one list line). Read by
# sheetgen, which draws them, and by sceneart, which leaves them alone.
set(CAREER_SHEET_NAMES)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/sheets/rangeMini.txt _career_ranks REGEX "^rangeMini[0-9][0-9]")
foreach(_line ${_career_ranks})
  string(REGEX MATCH "^rangeMini([0-9][0-9])([A-Za-z]+)\\.png" _ "${_line}")
  math(EXPR _rank "${CMAKE_MATCH_1}")
  list(APPEND CAREER_SHEET_NAMES range${_rank})
  set(CAREER_SHEET_range${_rank} "range${CMAKE_MATCH_1}${CMAKE_MATCH_2}.png 160 160")
endforeach()
foreach(_icon RANGE 1 33)
  math(EXPR _done "2 * ${_icon} - 1")
  math(EXPR _open "2 * ${_icon}")
  set(_nn ${_icon})
  if(_icon LESS 10)
    set(_nn 0${_icon})
  endif()
  list(APPEND CAREER_SHEET_NAMES mission${_done} mission${_open})
  set(CAREER_SHEET_mission${_done} "missionIcon${_nn}Accomplished.png 64 64")
  set(CAREER_SHEET_mission${_open} "missionIcon${_nn}NotAccomplished.png 64 64")
endforeach()
