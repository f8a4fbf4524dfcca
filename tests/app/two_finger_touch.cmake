# Plays the two-finger replay in a two-player match through the real binary: the left finger
# holds at row 140 (of 180, from the bottom), the right one at row 40; each paddle must have
# followed its own finger.
file(REMOVE_RECURSE "${DATA}")
set(shot "${DATA}/touch.png")
execute_process(
  COMMAND "${SHADEBALL}" --headless --scene InGame --mode multi --frames 80 --fixed-dt 0.02 --seed 3
          --resolution 320x180 --input "${REPLAY}" --screenshot "${shot}" --data-dir "${DATA}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "replay exited with ${status}: ${errors}")
endif()
execute_process(COMMAND "${PROBE}" "${shot}" RESULT_VARIABLE status OUTPUT_VARIABLE found)
if(NOT status EQUAL 0 OR NOT found MATCHES "^p1 (-?[0-9]+) p2 (-?[0-9]+)")
  message(FATAL_ERROR "probe failed (${status}): ${found}")
endif()
set(p1 ${CMAKE_MATCH_1})
set(p2 ${CMAKE_MATCH_2})
# A paddle starts at row 90 (mid-height); within 12 rows of its finger means it followed it.
if(p1 LESS 128 OR p1 GREATER 152 OR p2 LESS 28 OR p2 GREATER 52)
  message(FATAL_ERROR "paddles at rows ${p1} and ${p2}, fingers at 140 and 40")
endif()
