# Paths of the tools and sources the build takes from the machine. Each is a cache variable with Debian's place as
# its default, checked here so that a missing one stops the configure step with a message naming the package.

# workbench_external_path(<variable> <type> <default> <file that must be there> <what it is> <Debian package>)
function(workbench_external_path variable type default required_file description package)
  set(${variable} "${default}" CACHE ${type} "${description}")
  set(path "${${variable}}")
  if(required_file)
    set(path "${path}/${required_file}")
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${description} not found: no ${path}. Install the Debian package ${package} "
                        "(scripts/setup.sh does), or set ${variable} to where it is.")
  endif()
endfunction()

workbench_external_path(WORKBENCH_GOOGLETEST_SOURCE_DIR PATH /usr/src/googletest CMakeLists.txt
                        "GoogleTest source tree" googletest)
workbench_external_path(WORKBENCH_STB_INCLUDE_DIR PATH /usr/include/stb stb_image.h
                        "Folder of the stb headers" libstb-dev)
workbench_external_path(WORKBENCH_WINE64 FILEPATH /usr/lib/wine/wine64 ""
                        "wine64 loader that runs tests and tools" wine64)
