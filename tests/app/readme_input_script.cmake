# Copies the README's input-script example out of its "Input scripts" section, as it stands,
# and plays it through the headless binary.
file(READ "${README}" readme)
string(FIND "${readme}" "## Input scripts" section)
if(section EQUAL -1)
  message(FATAL_ERROR "README.md has no \"Input scripts\" section")
endif()
string(SUBSTRING "${readme}" ${section} -1 readme)
string(FIND "${readme}" "```\n" open)
math(EXPR open "${open} + 4")
string(SUBSTRING "${readme}" ${open} -1 readme)
string(FIND "${readme}" "```" close)
string(SUBSTRING "${readme}" 0 ${close} example)
file(REMOVE_RECURSE "${DATA}")
file(WRITE "${DATA}/example.txt" "${example}")
execute_process(
  COMMAND "${SHADEBALL}" --headless --frames 45 --fixed-dt 0.02 --resolution 320x180 --scene InGame --mode multi
          --input "${DATA}/example.txt" --data-dir "${DATA}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the README example was refused (exit ${status}): ${errors}")
endif()
