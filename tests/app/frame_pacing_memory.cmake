# A long headless run holds no more memory than a short one: the frames waiting for the
# renderer are bounded, so 3000 frames peak within 1.2 times the peak of 300.
function(peak frames out)
  execute_process(
    COMMAND "${PEAK}" "${SHADEBALL}" --headless --scene InGame --mode single --frames ${frames} --fixed-dt 0.016667 --resolution 640x360
            --seed 1 --data-dir "${DATA}"
    RESULT_VARIABLE status OUTPUT_VARIABLE kib OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 OR NOT kib MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${frames} frames: exit ${status}, peak '${kib}'")
  endif()
  set(${out} ${kib} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${DATA}")
peak(300 short)
peak(3000 long)
message(STATUS "peak resident memory: ${short} KiB after 300 frames, ${long} KiB after 3000")
math(EXPR limit "${short} * 6 / 5")
if(long GREATER limit)
  message(FATAL_ERROR "3000 frames peak at ${long} KiB, over 1.2 times the ${short} KiB of 300 frames")
endif()
