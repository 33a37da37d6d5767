# Layers the build enforces. A layer's headers are reached through a folder
# of its own in the build tree (<build>/layers/<folder>/<folder> links to the
# sources), so a library sees the headers of what it links and nothing else:
# an engine source that includes "game/..." does not compile.
function(ombrel_expose_layer target folder)
  set(_root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${_root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${_root})
endfunction()

# A test that compiles, with the include folders `target` itself gets, a
# file that includes each of `forbidden` (headers of other folders), and
# passes when every one of them is not found.
function(ombrel_layer_check target)
  set(_includes $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES> $<TARGET_PROPERTY:ombrel_engine,INCLUDE_DIRECTORIES>)
  add_test(NAME Layers.${target}
    COMMAND ${CMAKE_COMMAND}
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:${_includes},|>"
      "-DFORBIDDEN=${ARGN}"
      -DWORK_DIR=${CMAKE_BINARY_DIR}/layers/check_${target}
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake)
endfunction()

# Keeps in source list `var` the files of the platform being built: the
# browser's own files replace the desktop's listed beside them (or, for
# tests, leave out what needs what a page has not, such as sockets).
set(OMBREL_WEB_ONLY_SOURCES
  engine/platform/WebHaptics.cpp
  engine/platform/WebNativeDialogs.cpp
  framework/HttpRequestWeb.cpp
  progression/AesEcbWeb.cpp)
set(OMBREL_DESKTOP_ONLY_SOURCES
  engine/platform/SdlHaptics.cpp
  engine/platform/SdlNativeDialogs.cpp
  framework/HttpRequest.cpp
  progression/AesEcb.cpp
  tests/framework/WebRequestTlsTest.cpp)
function(ombrel_platform_sources var)
  if(EMSCRIPTEN)
    set(_drop ${OMBREL_DESKTOP_ONLY_SOURCES})
  else()
    set(_drop ${OMBREL_WEB_ONLY_SOURCES})
  endif()
  set(_kept)
  foreach(_f IN LISTS ${var})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
    if(NOT _rel IN_LIST _drop)
      list(APPEND _kept ${_f})
    endif()
  endforeach()
  set(${var} ${_kept} PARENT_SCOPE)
endfunction()
