# Plays the pause-and-resume replay through the real binary: the menu starts a match, which
# is frozen during the countdown and runs again after "Go!"; the analytics log has the menu
# and the match start.
function(run_to frames out)
  execute_process(
    COMMAND "${SHADEBALL}" --headless --frames ${frames} --fixed-dt 0.02 --seed 3 --resolution 640x360
            --input "${REPLAY}" --screenshot "${out}" --data-dir "${DATA}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "replay to frame ${frames} exited with ${status}")
  endif()
endfunction()

file(REMOVE_RECURSE "${DATA}")
# Two frames while "3" shows (frozen), two frames after "Go!" (running).
run_to(280 "${DATA}/frozen_a.png")
run_to(300 "${DATA}/frozen_b.png")
run_to(470 "${DATA}/running_a.png")
run_to(480 "${DATA}/running_b.png")
file(SHA256 "${DATA}/frozen_a.png" frozenA)
file(SHA256 "${DATA}/frozen_b.png" frozenB)
file(SHA256 "${DATA}/running_a.png" runningA)
file(SHA256 "${DATA}/running_b.png" runningB)
if(NOT frozenA STREQUAL frozenB)
  message(FATAL_ERROR "the match moved during the countdown")
endif()
if(runningA STREQUAL runningB)
  message(FATAL_ERROR "the match did not run again after Go!")
endif()
file(READ "${DATA}/analytics.jsonl" events)
foreach(event main_menu game_started)
  if(NOT events MATCHES "\"event\":\"${event}\"")
    message(FATAL_ERROR "analytics.jsonl lacks ${event}: ${events}")
  endif()
endforeach()
