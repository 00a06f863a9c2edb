# The host's bounds on what it is given and on the folder it writes, each run headless:
#   - a script that is not a regular file under the size limit, a screenshot into a folder that
#     does not exist, a writable folder another process holds: status 2 at start and a line why;
#   - a settings file that is a folder, with the usual set-aside name taken: set aside under a
#     free name, and the run saves;
#   - a screenshot cut short by a file-size limit: status 1, a line, the old picture kept and no
#     temporary left.
include(${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake)

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/writable ${OUT}/folder)
execute_process(COMMAND mkfifo ${OUT}/fifo)
file(WRITE ${OUT}/large "0 tap 1 1\n")
execute_process(COMMAND truncate -s 17M ${OUT}/large)

set(cases
  "--script ${OUT}/fifo|--script ${OUT}/fifo: not a regular file"
  "--script ${OUT}/folder|--script ${OUT}/folder: not a regular file"
  "--script /dev/zero|--script /dev/zero: not a regular file"
  "--script ${OUT}/large|--script ${OUT}/large: larger than"
  "--screenshot ${OUT}/missing/shot.png|the folder ${OUT}/missing does not exist")
check_host_refuses(${HOST} "--headless;--no-java;--frames;5;--writable;${OUT}/writable" ${cases})

# One writer per folder: while another process holds the folder's lock, a host does not start.
execute_process(COMMAND flock -o ${OUT}/writable/settings.plist.lock
                        ${HOST} --headless --no-java --frames 5 --writable ${OUT}/writable
                TIMEOUT 30 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--writable ${OUT}/writable/: another process writes these settings")
  message(FATAL_ERROR "a second writer on the folder: exit ${rc}, expected 2 and a line naming it\n${err}")
endif()

file(MAKE_DIRECTORY ${OUT}/odd/settings.plist/inside ${OUT}/odd/settings.plist.bad/earlier)
execute_process(COMMAND ${HOST} --headless --no-java --frames 5 --writable ${OUT}/odd
                TIMEOUT 30 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT}/odd/settings.plist.bad-1/inside OR IS_DIRECTORY ${OUT}/odd/settings.plist
   OR NOT EXISTS ${OUT}/odd/settings.plist.bad/earlier)
  message(FATAL_ERROR "a folder in the settings file's place: exit ${rc}, not set aside under a free name\n${err}")
endif()

file(WRITE ${OUT}/shot.png "the old picture")
execute_process(COMMAND sh -c "ulimit -f 8 && exec \"$0\" \"$@\"" ${HOST} --headless --no-java --demo --frames 30
                        --writable ${OUT}/writable --screenshot ${OUT}/shot.png
                TIMEOUT 30 RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${OUT}/shot.png kept)
file(GLOB left ${OUT}/shot.png?*)
if(NOT rc EQUAL 1 OR NOT err MATCHES "could not write the screenshot" OR NOT kept STREQUAL "the old picture" OR left)
  message(FATAL_ERROR "a screenshot over the file-size limit: exit ${rc} (expected 1), kept \"${kept}\", "
                      "left ${left}\n${err}")
endif()
