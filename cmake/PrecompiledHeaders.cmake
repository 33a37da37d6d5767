# The standard and maths headers nearly every source parses, compiled once
# and reused by every C++ target of the build (the tests' set adds the test
# framework): most of a source's compile time is spent in them. Off by
# default: a source must include what it uses, and only a build without them
# shows that it does.
option(OMBREL_PRECOMPILED_HEADERS "Compile the headers most sources include once per build" OFF)

set(OMBREL_PRECOMPILED
  <algorithm> <array> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <limits> <map> <memory> <optional> <stdexcept> <string> <string_view> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

# Every target defined in folder `dir` and below, into `out`.
function(ombrel_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_sub IN LISTS _subdirs)
    ombrel_targets_below(${_sub} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Called once every target is defined: the engine's set serves every target,
# the test support's every test program.
function(ombrel_precompile_headers)
  if(NOT OMBREL_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(ombrel_engine PRIVATE ${OMBREL_PRECOMPILED})
  if(TARGET ombrel_test_support)
    target_precompile_headers(ombrel_test_support PRIVATE ${OMBREL_PRECOMPILED} <gtest/gtest.h>)
  endif()
  ombrel_targets_below(${CMAKE_SOURCE_DIR} _all)
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(_t STREQUAL ombrel_engine OR _t STREQUAL ombrel_test_support OR
       NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    if(_t MATCHES "^test_" AND TARGET ombrel_test_support)
      target_precompile_headers(${_t} REUSE_FROM ombrel_test_support)
    else()
      target_precompile_headers(${_t} REUSE_FROM ombrel_engine)
    endif()
  endforeach()
endfunction()
