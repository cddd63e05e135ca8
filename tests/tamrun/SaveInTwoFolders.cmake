# Copies a model into two folders whose names differ in length, runs tamrun in each on the same case and action,
# saving the case after the action, and checks that the two saved files are the same bytes: what a save writes,
# and in which order, depends on the case alone, not on where the model lies.
#   -DTAMRUN=... -DEMULATOR=... -DPREFIX=... -DMODEL=<folder of the model> -DPROGRAM=<.gam in it>
#   -DSTATE=<case file in it> -DACTION=<name> -DNAME=<test name>
set(FOLDERS ${CMAKE_CURRENT_BINARY_DIR}/${NAME}-a
            ${CMAKE_CURRENT_BINARY_DIR}/${NAME}-a-folder-whose-name-is-a-good-deal-longer-than-the-other)
set(SAVED_CASES)
foreach(FOLDER ${FOLDERS})
  file(REMOVE_RECURSE ${FOLDER})
  file(COPY ${MODEL}/ DESTINATION ${FOLDER})
  string(REPLACE "/" "\\" WINDOWS_FOLDER "Z:${FOLDER}")
  execute_process(COMMAND ${EMULATOR} ${PREFIX} ${TAMRUN} --state ${WINDOWS_FOLDER}\\${STATE}
                          --save ${WINDOWS_FOLDER}\\saved.nam ${WINDOWS_FOLDER}\\${PROGRAM} ${ACTION}
                  WORKING_DIRECTORY ${FOLDER}
                  RESULT_VARIABLE RESULT OUTPUT_VARIABLE OUTPUT ERROR_VARIABLE ERRORS TIMEOUT 240)
  if(NOT RESULT EQUAL 0)
    message(FATAL_ERROR "tamrun in ${FOLDER} exited with ${RESULT}\n${OUTPUT}\n${ERRORS}")
  endif()
  list(APPEND SAVED_CASES ${FOLDER}/saved.nam)
endforeach()
list(GET SAVED_CASES 0 FIRST)
list(GET SAVED_CASES 1 SECOND)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST} ${SECOND} RESULT_VARIABLE DIFFERENT)
if(DIFFERENT)
  message(FATAL_ERROR "the case saved in two folders differs:\n${FIRST}\n${SECOND}")
endif()
file(REMOVE_RECURSE ${FOLDERS})
