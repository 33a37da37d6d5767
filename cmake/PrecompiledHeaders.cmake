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

# A target that only compiles the precompiled headers `headers` (its one
# source is empty), with the build's own flags and the include folders of the
# libraries `libs`.
function(ombrel_header_target name libs headers)
  set(_empty ${CMAKE_BINARY_DIR}/precompiled/${name}.cpp)
  if(NOT EXISTS ${_empty})
    file(WRITE ${_empty} "")
  endif()
  add_library(${name} OBJECT ${_empty})
  target_link_libraries(${name} PRIVATE ${libs})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Called once every target is defined: one set serves every target of the
# build, another (with the test framework) every target under tests/.
function(ombrel_precompile_headers)
  if(NOT OMBREL_PRECOMPILED_HEADERS)
    return()
  endif()
  ombrel_targets_below(${CMAKE_SOURCE_DIR} _all)
  ombrel_header_target(ombrel_headers glm::glm "${OMBREL_PRECOMPILED}")
  if(TARGET ombrel_test_support)
    ombrel_header_target(ombrel_test_headers "glm::glm;GTest::gtest" "${OMBREL_PRECOMPILED};<gtest/gtest.h>")
  endif()
  foreach(_t IN LISTS _all)
    get_target_property(_type ${_t} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(_dir ${_t} SOURCE_DIR)
    if(TARGET ombrel_test_headers AND _dir MATCHES "^${CMAKE_SOURCE_DIR}/tests(/|$)")
      target_precompile_headers(${_t} REUSE_FROM ombrel_test_headers)
    else()
      target_precompile_headers(${_t} REUSE_FROM ombrel_headers)
    endif()
  endforeach()
endfunction()
