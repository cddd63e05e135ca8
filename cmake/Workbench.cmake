# Helpers shared by the directories of the project.

# workbench_library(<name> DEPENDS <libs...>)
# A static library of every .cpp in the calling directory; headers are included as "<dir>/<file>.h" from the
# source root, so a header's path names its layer.
function(workbench_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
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

# workbench_test(<name> LIBS <libs...> [RESOURCES <rc files...>] [TIMEOUT <seconds>])
# One console test program of every .cpp in the calling directory, run as one ctest test under wine.
function(workbench_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;RESOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources} ${ARG_RESOURCES})
  target_link_libraries(${name} PRIVATE test_support ${ARG_LIBS} GTest::gtest)
  # Test code is compiled for build speed: unoptimised, over a precompiled GoogleTest header. The libraries under
  # test keep their own optimisation.
  target_compile_options(${name} PRIVATE -O0)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "TZ=UTC;WORKBENCH_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
