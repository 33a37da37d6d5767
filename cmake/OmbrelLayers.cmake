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
