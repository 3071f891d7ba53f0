# Runs PROGRAM --help with no display to open and checks that it ends with 0 and prints every text of
# EXPECTED (separated by "|").
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM ${PROGRAM} --help
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  TIMEOUT 60)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help ended with ${code}:\n${out}\n${err}")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(text IN LISTS expected)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} --help does not name ${text}:\n${out}")
  endif()
endforeach()
