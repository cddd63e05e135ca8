# Fails when code includes a header of a layer it may not call:
#   cmake -DSOURCE_DIR=<source root> [-DALLOW_LIST=<file>] -P CheckLayers.cmake
# Only quoted includes that name a path from the source root ("lib/gdi/HVR_Color.h") are checked. Calls up the
# layers go through installed service interfaces instead. The allow-list holds known upward includes, one
# "<including file> <included header>" per line, until they are removed.

cmake_minimum_required(VERSION 3.25)

# The layers, and for each the layers below it that its code may include (its own always).
set(layers lib/core lib/gdi lib/xml lib/graphics lib/documents lib/gui lib/controls lib/framework
           language/runtime language/compiler workbench)
set(below_lib/core)
set(below_lib/gdi lib/core)
set(below_lib/xml lib/core)
set(below_lib/graphics lib/core lib/gdi lib/xml)
set(below_lib/documents lib/core lib/gdi lib/xml lib/graphics)
set(below_lib/gui lib/core lib/gdi lib/xml lib/graphics lib/documents)
set(below_lib/controls lib/core lib/gdi lib/xml lib/graphics lib/documents lib/gui)
set(below_lib/framework lib/core lib/gdi lib/xml lib/graphics lib/documents lib/gui lib/controls)
set(below_language/runtime lib/core lib/xml)
set(below_language/compiler lib/core lib/xml language/runtime)
set(below_workbench ${layers})
# Folders that no layer may include from.
set(outside tests tools bench)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<source root> [-DALLOW_LIST=<file>] -P CheckLayers.cmake")
endif()

set(allowed_includes)
if(ALLOW_LIST)
  file(STRINGS "${ALLOW_LIST}" allow_lines REGEX "^[^#]")
  foreach(line ${allow_lines})
    string(REGEX REPLACE "[ \t]+" "|" line "${line}")
    list(APPEND allowed_includes "${line}")
  endforeach()
endif()

# The layer a path from the source root lies in, or "" for none.
function(layer_of path result)
  set(found "")
  foreach(layer ${layers} ${outside})
    if(path MATCHES "^${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(violations 0)
foreach(layer ${layers})
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp"
       "${SOURCE_DIR}/${layer}/*.c" "${SOURCE_DIR}/${layer}/*.y")
  foreach(file ${files})
    layer_of("${file}" own)
    if(NOT own STREQUAL layer)
      continue()   # in a deeper layer of its own, checked there
    endif()
    file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${include}")
      layer_of("${header}" target)
      if(target STREQUAL "" OR target STREQUAL layer OR target IN_LIST below_${layer})
        continue()
      endif()
      if("${file}|${header}" IN_LIST allowed_includes)
        continue()
      endif()
      message("${file} includes ${header}: ${layer} may not include from ${target}")
      math(EXPR violations "${violations} + 1")
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) across the layers; calls up the layers go through installed "
                      "service interfaces (see lib/gui/HVF_ApplicationServices.h)")
endif()
message("Layers: no include goes up the layers")
