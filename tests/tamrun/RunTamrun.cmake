# Runs tamrun under wine on a program list and an action and checks its exit code, its standard output against a
# file (or that it is empty) and its standard error against regular expressions, each of which must match.
#   -DTAMRUN=... -DEMULATOR=... -DPREFIX=... -DPROGRAM=<.gam> -DACTION=<name> -DRESULT=<exit code>
#   [-DOUTPUT=<file of the expected standard output>] [-DERRORS=<regex;regex...>]
string(REPLACE "/" "\\" WINDOWS_PROGRAM "Z:${PROGRAM}")
execute_process(COMMAND ${EMULATOR} ${PREFIX} ${TAMRUN} ${WINDOWS_PROGRAM} ${ACTION}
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
