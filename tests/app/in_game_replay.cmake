# An unattended single-player match of the real binary: it plays until one side has 3 points,
# then stays on that side's end screen; the analytics file holds the match's start and finish.
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env LP_NUM_THREADS=2
          "${SHADEBALL}" --headless --scene InGame --mode single --seed 1 --fixed-dt 0.016667 --frames 20000
          --resolution 320x180 --data-dir "${DATA}" --screenshot "${OUT}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "replay exited with ${status}: ${errors}")
endif()
file(STRINGS "${DATA}/analytics.jsonl" lines)
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected one match start and one finish, got: ${lines}")
endif()
list(GET lines 0 first)
list(GET lines 1 second)
if(NOT first MATCHES "\"event\":\"game_started\"" OR NOT second MATCHES "\"event\":\"game_finished\"")
  message(FATAL_ERROR "unexpected events: ${lines}")
endif()
if(errors MATCHES "error:")
  message(FATAL_ERROR "errors during the replay: ${errors}")
endif()
