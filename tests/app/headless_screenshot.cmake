# Runs the real binary headless for a few frames and checks the PNG it writes; then checks that
# without a display and without --headless it refuses in one line.
file(REMOVE "${OUT}")
execute_process(
  COMMAND "${SHADEBALL}" --headless --frames 3 --fixed-dt 0.016667 --resolution 320x180
          --screenshot "${OUT}" --data-dir "${DATA}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "headless run exited with ${status}")
endif()
file(READ "${OUT}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no PNG written to ${OUT}")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
          "${SHADEBALL}" --frames 1 --data-dir "${DATA}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
string(REGEX MATCHALL "\n" lines "${errors}")
list(LENGTH lines count)
if(status EQUAL 0 OR NOT count EQUAL 1 OR NOT errors MATCHES "no display")
  message(FATAL_ERROR "without a display: exit ${status}, stderr '${errors}'")
endif()
