# Helpers shared by the directories of the project.

# workbench_library(<name> DEPENDS <libs...> [EXCLUDE <files...>])
# A static library of every .cpp in the calling directory but the excluded ones; headers are included as
# "<dir>/<file>.h" from the source root, so a header's path names its layer.
function(workbench_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# workbench_add_sources(<target>)
# Adds every .cpp of the calling directory to a library made elsewhere: for one library kept in several directories.
function(workbench_add_sources target)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Resources.
# GNU ld merges the resource sections of several objects into a directory whose named entries Windows' lookup
# cannot always find (they come out of order), so each program compiles all its resources from one generated
# script that includes the others.

# workbench_resource_bundle(<name> <scripts...>): resource scripts that programs take together.
function(workbench_resource_bundle name)
  add_library(${name} INTERFACE)
  set_property(TARGET ${name} PROPERTY WORKBENCH_RC_SCRIPTS ${ARGN})
endfunction()

# workbench_program_resources(<target> <bundles and scripts...>)
function(workbench_program_resources target)
  set(scripts)
  foreach(item ${ARGN})
    if(TARGET ${item})
      get_target_property(bundle_scripts ${item} WORKBENCH_RC_SCRIPTS)
      list(APPEND scripts ${bundle_scripts})
    else()
      get_filename_component(item ${item} ABSOLUTE)
      list(APPEND scripts ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES scripts)

  set(content "// Generated: every resource of ${target}, compiled as one script.\n")
  set(dirs)
  set(embedded)
  foreach(script ${scripts})
    get_filename_component(dir ${script} DIRECTORY)
    list(APPEND dirs ${dir})
    string(APPEND content "#include \"${script}\"\n")
    # The resource compiler names no dependencies: the files a script embeds are found here, from its quoted
    # file names, and editing the script configures again so new ones are seen.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    file(STRINGS ${script} lines REGEX "\"[^\"]+\.[A-Za-z0-9]+\"")
    foreach(line ${lines})
      string(REGEX MATCHALL "\"[^\"]+\.[A-Za-z0-9]+\"" names "${line}")
      foreach(name ${names})
        string(REPLACE "\"" "" name ${name})
        if(EXISTS ${dir}/${name})
          list(APPEND embedded ${dir}/${name})
        endif()
      endforeach()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES dirs)

  set(combined ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  file(CONFIGURE OUTPUT ${combined} CONTENT "${content}")
  target_sources(${target} PRIVATE ${combined})
  set_source_files_properties(${combined} PROPERTIES OBJECT_DEPENDS "${scripts};${embedded}")
  target_include_directories(${target} PRIVATE ${dirs})
endfunction()

# workbench_test(<name> [MOVES_POINTER] [PRINTS] LIBS <libs...> [RESOURCES <bundles and .rc scripts...>]
#                [TIMEOUT <seconds>] [WITHOUT_PRINTER <tests...>] [PEER_TESTS <tests...>] [OWN_WINE_SERVER <tests...>]
#                [AT_144_DPI <tests...>])
# One console test program of every .cpp in the calling directory, run as one ctest test under wine. A run that skips
# a test and fails none counts as skipped (tests/support/TestMain.cpp). Tests are named as GoogleTest filters name
# them (Suite.Name, Suite.*):
#   WITHOUT_PRINTER  tests of a machine without printers: they run apart, as <name>_without_printer, on a wine that
#                    sees no print server.
#   PEER_TESTS       tests that only run in a second process the program starts of itself; ctest leaves them out.
#   OWN_WINE_SERVER  tests that give a run a screen of another size (a wine desktop of that size): wine then tells
#                    every program of its server that size until the server ends, so they run apart, as
#                    <name>_own_wine_server, in a wine prefix and server of their own; their desktops cover the
#                    display, so they take the display's turn, and they print as the print preview lays out pages.
#   AT_144_DPI       tests of a screen of 144 dots per inch: wine takes them from the user's settings of its prefix, for
#                    every program of the prefix, so they run apart, as <name>_144_dpi, in a wine prefix of their own
#                    prepared with wine-144-dpi.reg of the calling directory; they take the display's turn.
function(workbench_test name)
  cmake_parse_arguments(ARG "MOVES_POINTER;PRINTS" "TIMEOUT"
                        "LIBS;RESOURCES;WITHOUT_PRINTER;PEER_TESTS;OWN_WINE_SERVER;AT_144_DPI" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest)
  if(ARG_RESOURCES)
    workbench_program_resources(${name} ${ARG_RESOURCES})
  endif()
  # Test code is compiled for build speed: unoptimised, with line tables but no descriptions of variables (a quarter
  # of its compile time), over the precompiled header of the test code. The libraries under test keep their own
  # optimisation and debugging information.
  target_compile_options(${name} PRIVATE ${WORKBENCH_TEST_CODE_OPTIONS})
  target_precompile_headers(${name} REUSE_FROM workbench_test_pch)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(environment "TZ=UTC;WORKBENCH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # Full GoogleTest output: ctest shows it only for a failed run, where the last test started names a hang.
  set(left_out ${ARG_WITHOUT_PRINTER} ${ARG_PEER_TESTS} ${ARG_OWN_WINE_SERVER} ${ARG_AT_144_DPI})
  set(leave_out_argument)
  if(left_out)
    list(JOIN left_out ":" left_out)
    set(leave_out_argument "--leave_out=${left_out}")
  endif()
  add_test(NAME ${name} COMMAND ${name} ${leave_out_argument}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}"
                       SKIP_RETURN_CODE ${WORKBENCH_SKIPPED_TESTS_EXIT_CODE})
  # The mouse pointer, its clipping and the activation are shared by every program on the test display, so tests
  # that move the pointer or open windows that take the activation take turns. The test print server's queue
  # writes every job to one file: tests that print wait for each other.
  set(locks)
  if(ARG_MOVES_POINTER)
    list(APPEND locks display_input)
  endif()
  if(ARG_PRINTS)
    list(APPEND locks test_print_server)
  endif()
  if(locks)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${locks}")
  endif()

  if(ARG_OWN_WINE_SERVER)
    list(JOIN ARG_OWN_WINE_SERVER ":" filter)
    add_test(NAME ${name}_own_wine_server
             COMMAND env WORKBENCH_WINE64=${WORKBENCH_WINE64} ${PROJECT_SOURCE_DIR}/scripts/wine-run
                     ${CMAKE_BINARY_DIR}/wineprefix-own-server $<TARGET_FILE:${name}> --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_own_wine_server PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}"
                         SKIP_RETURN_CODE ${WORKBENCH_SKIPPED_TESTS_EXIT_CODE}
                         RESOURCE_LOCK "display_input;test_print_server")
  endif()

  if(ARG_AT_144_DPI)
    list(JOIN ARG_AT_144_DPI ":" filter)
    add_test(NAME ${name}_144_dpi
             COMMAND env WORKBENCH_WINE64=${WORKBENCH_WINE64}
                     WORKBENCH_WINE_SETTINGS=${CMAKE_CURRENT_SOURCE_DIR}/wine-144-dpi.reg
                     ${PROJECT_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR}/wineprefix-144-dpi
                     $<TARGET_FILE:${name}> --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_144_dpi PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${environment}"
                         SKIP_RETURN_CODE ${WORKBENCH_SKIPPED_TESTS_EXIT_CODE} RESOURCE_LOCK display_input)
  endif()

  if(ARG_WITHOUT_PRINTER)
    # Wine lists the print server's printers in the prefix's registry as each program starts, and drops those it
    # no longer finds: a program that finds none takes the printer from every program running beside it. So this
    # run runs alone, and goes first, before anything else has started.
    list(JOIN ARG_WITHOUT_PRINTER ":" filter)
    add_test(NAME ${name}_without_printer COMMAND ${name} --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}_without_printer PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                         ENVIRONMENT "${environment};CUPS_SERVER=${CMAKE_CURRENT_BINARY_DIR}/no-print-server"
                         SKIP_RETURN_CODE ${WORKBENCH_SKIPPED_TESTS_EXIT_CODE} RUN_SERIAL ON COST 1000000)
  endif()
endfunction()

# How test code is compiled (see workbench_test); its precompiled header must be built the same way.
set(WORKBENCH_TEST_CODE_OPTIONS -O0 -g1)

# The exit code of a test program that skipped a test and failed none.
set(WORKBENCH_SKIPPED_TESTS_EXIT_CODE 77)

# Precompiled headers.
# Most sources include <windows.h> (through lib/core/HV_Win32.h), whose parsing was half of their compile. Two
# precompiled headers hold it, each built once: one for the program code, one for the test code (unoptimised, with
# GoogleTest). Loading a precompiled header costs time in proportion to its size, and the standard headers cost
# about as much to load as to parse, so they stay out. Only headers of the lowest layer may come in here, so that
# the layering of the includes stays what the sources say. (CMake gives the generated header the time of the first
# header listed, so a build folder rebuilds it after a change here only once its .gch files are removed.)
set(WORKBENCH_PRECOMPILED_HEADERS ${PROJECT_SOURCE_DIR}/lib/core/HV_Win32.h)

# workbench_precompiled_header_targets(): the two targets whose headers the others reuse.
function(workbench_precompiled_header_targets)
  set(source ${PROJECT_BINARY_DIR}/precompiled_header.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Generated: the source that builds a shared precompiled header.\n")
  add_library(workbench_program_pch STATIC ${source})
  target_include_directories(workbench_program_pch PRIVATE ${PROJECT_SOURCE_DIR})
  target_precompile_headers(workbench_program_pch PRIVATE ${WORKBENCH_PRECOMPILED_HEADERS})

  add_library(workbench_test_pch STATIC ${source})
  target_include_directories(workbench_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(workbench_test_pch PRIVATE GTest::gtest)
  target_compile_options(workbench_test_pch PRIVATE ${WORKBENCH_TEST_CODE_OPTIONS})
  target_precompile_headers(workbench_test_pch PRIVATE <gtest/gtest.h> ${WORKBENCH_PRECOMPILED_HEADERS})
endfunction()

# workbench_project_targets(<variable> <directory>): the targets of the directory and of those below it.
function(workbench_project_targets variable directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${subdirectory} NORMALIZE inside)
    if(inside)
      workbench_project_targets(below ${subdirectory})
      list(APPEND targets ${below})
    endif()
  endforeach()
  set(${variable} ${targets} PARENT_SCOPE)
endfunction()

# Every executable's debugging information goes to <program>.exe.debug beside it, where winedbg and gdb find it
# through the link the program keeps: wine loads the whole image at every start, and the debugging information is
# nine tenths of it (60 MB of tamgui.exe's 68 MB doubled its start-up). The link step does it, so that no executable
# is ever left whole.
if(CMAKE_OBJCOPY)
  foreach(language C CXX)
    string(APPEND CMAKE_${language}_LINK_EXECUTABLE
           " && ${CMAKE_OBJCOPY} --only-keep-debug <TARGET> <TARGET>.debug"
           " && ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=<TARGET>.debug <TARGET>")
  endforeach()
endif()

# workbench_finish_targets(): called once every directory is added. Each C++ target of the project that sets no
# optimisation of its own compiles over the program code's precompiled header (which is valid only with the
# optimisation it was built with; the test programs take the test code's).
function(workbench_finish_targets)
  workbench_project_targets(targets ${PROJECT_SOURCE_DIR})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" OR target MATCHES "_pch$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(own_header ${target} PRECOMPILE_HEADERS)
    get_target_property(reused_header ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(sources MATCHES "\\.cpp(;|$)" AND NOT options MATCHES "(^|;)-O" AND NOT own_header AND NOT reused_header)
      set_property(TARGET ${target} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM workbench_program_pch)
    endif()
  endforeach()
endfunction()
