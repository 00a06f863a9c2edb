# The achievements' medals, four to a sheet: "achievementIconNN.png" (NN 01 .. 72) in sheet
# "achievementK" with K = (NN + 3) / 4, so sheets 1 .. 18 hold the medals. The play scene and
# the shop register every achievement sheet, so a notice row shows its medal during a run.
# Sets ACHIEVEMENT_SHEET_NAMES and, for each name, ACHIEVEMENT_SHEET_<name> (its list lines).
# Read by sheetgen, which draws them, and by sceneart, which leaves them alone.
set(ACHIEVEMENT_SHEET_NAMES)
foreach(_icon RANGE 1 72)
  math(EXPR _sheet "(${_icon} + 3) / 4")
  set(_nn ${_icon})
  if(_icon LESS 10)
    set(_nn 0${_icon})
  endif()
  if(NOT DEFINED ACHIEVEMENT_SHEET_achievement${_sheet})
    list(APPEND ACHIEVEMENT_SHEET_NAMES achievement${_sheet})
    set(ACHIEVEMENT_SHEET_achievement${_sheet} "")
  endif()
  string(APPEND ACHIEVEMENT_SHEET_achievement${_sheet} "achievementIcon${_nn}.png 48 48\n")
endforeach()
