# A whole seeded autoplayed run with the sheets decoded ahead in the background and without:
# what the game sees does not depend on it, so both runs hash every frame alike. The run with
# decoding ahead also writes its frame times: a line per frame, the summary last, and once the
# game's first scene runs (frame FIRST on) no texture decoded on the game thread that was not
# asked ahead (those asked ahead and not ready yet, the "late" column, depend on the machine).
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(mode on off)
  execute_process(COMMAND ${HOST} --headless --autoplay --no-java --seed 1 --frames ${FRAMES}
                          --decode-ahead ${mode} --writable ${OUT}/${mode} --frame-hashes ${OUT}/${mode}.frames
                          --frame-times ${OUT}/${mode}.times
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  check_host_run("decode-ahead ${mode}" "${rc}" "${out}${err}")
endforeach()
check_same_frame_hashes(${OUT}/on.frames ${OUT}/off.frames "decoding ahead changed what the game drew")
file(READ ${OUT}/on.frames on)
string(REGEX MATCHALL "\n" hashed "${on}")
list(LENGTH hashed frames)

file(STRINGS ${OUT}/on.times lines)
list(LENGTH lines count)
math(EXPR expected "${frames} + 2") # the column names first, the summary last
if(NOT count EQUAL expected)
  message(FATAL_ERROR "${count} lines of frame times for ${frames} frames")
endif()
list(GET lines -1 summary)
if(NOT summary MATCHES "^# frames ${frames}, over 4 ms: [0-9]+.*, longest [0-9.]+ ms at frame [0-9]+")
  message(FATAL_ERROR "no summary line: ${summary}")
endif()
set(decoded)
foreach(line IN LISTS lines)
  # frame total input swap update queue visit draw after release decodes late pace cause
  if(line MATCHES "^([0-9]+) [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ [0-9.]+ ([0-9]+) [0-9]+ [0-9.]+ [a-z-]+$")
    if(CMAKE_MATCH_1 GREATER_EQUAL ${FIRST} AND NOT CMAKE_MATCH_2 EQUAL 0)
      list(APPEND decoded "frame ${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
    endif()
  endif()
endforeach()
if(decoded)
  message(FATAL_ERROR "textures decoded on the game thread during play: ${decoded}")
endif()
