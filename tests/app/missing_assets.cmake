# Runs the binary on assets folders it cannot play with: each run ends with status 1 and one
# line on stderr naming the folder; the shipped folder still plays.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}/empty" "${DATA}/font_only/Fonts" "${DATA}/texts_only/Languages")
file(COPY "${ASSETS}/Fonts/DejaVuSans.ttf" DESTINATION "${DATA}/font_only/Fonts")
file(COPY "${ASSETS}/Languages/localizedText_en.json" DESTINATION "${DATA}/texts_only/Languages")

function(expect_refusal folder pattern)
  execute_process(
    COMMAND "${SHADEBALL}" --headless --frames 2 --assets "${folder}" --data-dir "${DATA}/data"
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  string(REGEX MATCHALL "\n" lines "${errors}")
  list(LENGTH lines count)
  if(NOT status EQUAL 1 OR NOT count EQUAL 1 OR NOT errors MATCHES "${pattern}")
    message(FATAL_ERROR "--assets ${folder}: exit ${status}, stderr '${errors}'")
  endif()
endfunction()

expect_refusal("${DATA}/nowhere" "no assets folder at '.*nowhere'")
expect_refusal("${DATA}/empty" "lacks Fonts/DejaVuSans.ttf Languages/localizedText_en.json")
expect_refusal("${DATA}/font_only" "font_only' is not an assets folder, it lacks Languages/localizedText_en.json")
expect_refusal("${DATA}/texts_only" "texts_only' is not an assets folder, it lacks Fonts/DejaVuSans.ttf \\(")

execute_process(
  COMMAND "${SHADEBALL}" --headless --frames 2 --assets "${ASSETS}" --data-dir "${DATA}/data"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the shipped assets folder: exit ${status}")
endif()
