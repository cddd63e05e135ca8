# Runs tamrun under wine on a program list and an action and checks its exit code, its standard output against a
# file (or that it is empty) and its standard error against regular expressions, each of which must match; with a
# case, tamrun opens it before the action, and with an expected saved case it saves the case after the action and
# the file must hold the expected text. A case may be given as its text, which is written to a file of the test's
# own. A run that fails must leave a case saved before untouched: the file it would save to starts as the expected
# saved case and must stay so. With an export file, TAMRUN is zamimport, which imports it in place of an action.
#   -DTAMRUN=... -DEMULATOR=... -DPREFIX=... -DPROGRAM=<.gam> -DACTION=<name> -DRESULT=<exit code>
#   [-DOUTPUT=<file of the expected standard output>] [-DERRORS=<regex;regex...>]
#   [-DSTATE=<case file>] [-DCASE=<text of the case>] [-DSAVED=<file of the expected saved case>]
#   [-DIMPORT=<object export file>] -DNAME=<test name>
string(REPLACE "/" "\\" WINDOWS_PROGRAM "Z:${PROGRAM}")
set(OPTIONS)
if(DEFINED CASE)
  set(STATE ${CMAKE_CURRENT_BINARY_DIR}/${NAME}-case.nam)
  file(WRITE ${STATE} "${CASE}")
endif()
if(STATE)
  string(REPLACE "/" "\\" WINDOWS_STATE "Z:${STATE}")
  list(APPEND OPTIONS --state ${WINDOWS_STATE})
endif()
# Each test saves to a file of its own: the tests run in parallel in one folder.
set(SAVED_CASE ${NAME}-saved.nam)
if(SAVED)
  file(REMOVE ${SAVED_CASE})
  if(NOT RESULT EQUAL 0)
    configure_file(${SAVED} ${SAVED_CASE} COPYONLY)
  endif()
  list(APPEND OPTIONS --save ${SAVED_CASE})
endif()
set(LAST_ARGUMENT ${ACTION})
if(IMPORT)
  string(REPLACE "/" "\\" LAST_ARGUMENT "Z:${IMPORT}")
endif()
execute_process(COMMAND ${EMULATOR} ${PREFIX} ${TAMRUN} ${OPTIONS} ${WINDOWS_PROGRAM} ${LAST_ARGUMENT}
                RESULT_VARIABLE ACTUAL_RESULT OUTPUT_VARIABLE ACTUAL_OUTPUT ERROR_VARIABLE ACTUAL_ERRORS TIMEOUT 240)
message("exit code ${ACTUAL_RESULT}\n--- standard output\n${ACTUAL_OUTPUT}--- standard error\n${ACTUAL_ERRORS}")
if(NOT ACTUAL_RESULT EQUAL RESULT)
  message(FATAL_ERROR "tamrun exited with ${ACTUAL_RESULT}, not ${RESULT}")
endif()
set(EXPECTED_OUTPUT "")
if(OUTPUT)
  file(READ ${OUTPUT} EXPECTED_OUTPUT)
endif()
if(NOT ACTUAL_OUTPUT STREQUAL EXPECTED_OUTPUT)
  message(FATAL_ERROR "standard output differs from the expected:\n${EXPECTED_OUTPUT}")
endif()
foreach(PATTERN ${ERRORS})
  if(NOT ACTUAL_ERRORS MATCHES "${PATTERN}")
    message(FATAL_ERROR "standard error does not match: ${PATTERN}")
  endif()
endforeach()
if(NOT ERRORS AND NOT ACTUAL_ERRORS STREQUAL "")
  message(FATAL_ERROR "standard error is not empty")
endif()
if(SAVED)
  file(READ ${SAVED} EXPECTED_SAVED)
  file(READ ${SAVED_CASE} ACTUAL_SAVED)
  if(NOT ACTUAL_SAVED STREQUAL EXPECTED_SAVED)
    message(FATAL_ERROR "the saved case differs from the expected:\n${EXPECTED_SAVED}--- saved\n${ACTUAL_SAVED}")
  endif()
endif()
