# Each option value the program cannot use stops it before the first frame with status 2 and
# one line on stderr saying what is wrong; scene names are taken in any case.
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}/data" "${DATA}/maps" "${DATA}/read-only")
file(WRITE "${DATA}/maps/empty.tmx" "")
file(WRITE "${DATA}/not-a-folder" "a file")

# Runs the binary with the arguments after `pattern`; stderr must be one line matching it.
function(expect_refusal pattern)
  execute_process(
    COMMAND "${SHADEBALL}" --headless --resolution 64x36 --frames 1 --data-dir "${DATA}/data" ${ARGN}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  string(REGEX MATCHALL "\n" lines "${errors}")
  list(LENGTH lines count)
  if(NOT status EQUAL 2 OR NOT count EQUAL 1 OR NOT errors MATCHES "${pattern}")
    message(FATAL_ERROR "${ARGN}: exit ${status}, stderr '${errors}'")
  endif()
endfunction()

expect_refusal("cannot open log file '/nonexistent/dir/x.log' \\(its folder does not exist\\)"
               --log /nonexistent/dir/x.log)
expect_refusal("cannot use data folder '/proc/forbidden': it cannot be made" --data-dir /proc/forbidden)
expect_refusal("cannot use data folder '.*not-a-folder': it cannot be made" --data-dir "${DATA}/not-a-folder")
foreach(option --screenshot --input --log --data-dir --assets --map --scene --lighting-profile)
  expect_refusal("^shadeball: ${option} needs a value" ${option} "")
endforeach()
expect_refusal("--screenshot writes a PNG picture: '.*shot.jpg' must end in .png" --screenshot "${DATA}/shot.jpg")
expect_refusal("unknown scene 'Nope' \\(the scenes: InGame, Menu, Showcase\\)" --scene Nope)
expect_refusal("Tiled map .*maps: is a folder" --scene Showcase --map "${DATA}/maps")
expect_refusal("Tiled map .*empty.tmx: is empty" --scene Showcase --map "${DATA}/maps/empty.tmx")

# Scene names in any case, a screenshot named in capitals.
execute_process(
  COMMAND "${SHADEBALL}" --headless --resolution 64x36 --frames 2 --data-dir "${DATA}/data" --scene ingame
          --screenshot "${DATA}/shot.PNG"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS "${DATA}/shot.PNG")
  message(FATAL_ERROR "--scene ingame: exit ${status}, stderr '${errors}'")
endif()

# The start-up chatter (where the settings are, the language table and its size) is at the debug
# level: in the log file, and on stderr only with --verbose; a line said again is printed once.
set(chatter "Load Data at .*settings.json\nLanguages/localizedText_en\nData loaded, dictionary contains: [0-9]+ entries\n")
execute_process(
  COMMAND "${SHADEBALL}" --headless --resolution 64x36 --frames 2 --data-dir "${DATA}/data" --log "${DATA}/run.log"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
file(READ "${DATA}/run.log" logged)
if(NOT status EQUAL 0 OR errors MATCHES "Load Data|localizedText|Data loaded" OR NOT logged MATCHES "${chatter}")
  message(FATAL_ERROR "quiet run: exit ${status}, stderr '${errors}', log '${logged}'")
endif()
execute_process(
  COMMAND "${SHADEBALL}" --headless --resolution 64x36 --frames 2 --data-dir "${DATA}/data" --verbose --scene InGame
  RESULT_VARIABLE status ERROR_VARIABLE errors)
string(REGEX MATCHALL "Languages/localizedText_en" loads "${errors}")
list(LENGTH loads count)
if(NOT status EQUAL 0 OR NOT errors MATCHES "${chatter}" OR NOT count EQUAL 1)
  message(FATAL_ERROR "--verbose: exit ${status}, stderr '${errors}'")
endif()
