# cmake -DIN=ASSETS -DOUT=PAGE_ASSETS -P page_assets.cmake: the assets for the page, the music
# encoded as Ogg Vorbis (oggenc, from the toolchain's root).
file(REMOVE_RECURSE ${OUT})
file(COPY ${IN}/ DESTINATION ${OUT} PATTERN ".copied" EXCLUDE PATTERN ".generated" EXCLUDE)
file(GLOB music ${OUT}/Music/*.wav)
foreach(wav IN LISTS music)
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg ${wav})
  execute_process(COMMAND oggenc --quiet -q 4 -o ${ogg} ${wav} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "oggenc could not encode ${wav}")
  endif()
  file(REMOVE ${wav})
endforeach()
file(TOUCH ${OUT}/.done)
