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

# workbench_test(<name> [MOVES_POINTER] LIBS <libs...> [RESOURCES <bundles and .rc scripts...>] [TIMEOUT <seconds>])
# One console test program of every .cpp in the calling directory, run as one ctest test under wine.
function(workbench_test name)
  cmake_parse_arguments(ARG "MOVES_POINTER" "TIMEOUT" "LIBS;RESOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest)
  if(ARG_RESOURCES)
    workbench_program_resources(${name} ${ARG_RESOURCES})
  endif()
  # Test code is compiled for build speed: unoptimised, over a precompiled GoogleTest header. The libraries under
  # test keep their own optimisation.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  # Full GoogleTest output: ctest shows it only for a failed run, where the last test started names a hang.
  add_test(NAME ${name} COMMAND ${name}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "TZ=UTC;WORKBENCH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  # The mouse pointer and its clipping are shared by every program on the test display, so tests that move or
  # confine it take turns.
  if(ARG_MOVES_POINTER)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display_pointer)
  endif()
endfunction()
