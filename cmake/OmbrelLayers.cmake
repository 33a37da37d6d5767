# Layers the build enforces. A layer's headers are reached through a folder
# of its own in the build tree (<build>/layers/<root>/<folder> links to the
# sources; <root> is the folder unless given), so a library sees the headers
# of what it links and nothing else: an engine source that includes
# "game/..." does not compile.
function(ombrel_expose_layer target folder)
  set(_name ${folder})
  if(ARGC GREATER 2)
    set(_name ${ARGV2})
  endif()
  set(_root ${CMAKE_BINARY_DIR}/layers/${_name})
  get_filename_component(_parent ${_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${_root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${_root})
  set_property(TARGET ${target} PROPERTY OMBREL_LAYER_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY OMBREL_LAYERS ${target})
endfunction()

# ombrel_layer(<target> <folder> ON <libraries below>... [PRIVATE <libraries>...])
# A layer of the game: a library of every source under <folder> (so a new
# class needs no build edit), reached as "<folder>/...", on the layers below
# it (and through them on everything under those).
function(ombrel_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 _l "" "" "ON;PRIVATE")
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  ombrel_platform_sources(_src)
  add_library(${target} STATIC ${_src})
  ombrel_expose_layer(${target} ${folder})
  target_link_libraries(${target} PUBLIC ${_l_ON} PRIVATE ${_l_PRIVATE})
endfunction()

# The folders of every layer `target` stands on (what it links, and what
# those link, and the parts of the engine an engine part is built on).
function(_ombrel_folders_below target out)
  set(_seen)
  set(_todo ${target})
  set(_folders)
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(NOT _t STREQUAL target)
      get_property(_f TARGET ${_t} PROPERTY OMBREL_LAYER_FOLDER)
      list(APPEND _folders ${_f})
    endif()
    get_property(_below TARGET ${_t} PROPERTY OMBREL_ENGINE_BELOW)
    foreach(_b IN LISTS _below)
      list(APPEND _folders engine/${_b})
    endforeach()
    get_property(_links TARGET ${_t} PROPERTY LINK_LIBRARIES)
    get_property(_ilinks TARGET ${_t} PROPERTY INTERFACE_LINK_LIBRARIES)
    list(APPEND _todo ${_links} ${_ilinks})
  endwhile()
  set(${out} ${_folders} PARENT_SCOPE)
endfunction()

# Whether `folder` is `other` or lies inside it.
function(_ombrel_inside folder other out)
  string(FIND "${folder}/" "${other}/" _at)
  if(_at EQUAL 0)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A Layers.<target> test for every exposed layer: a file that includes a
# header of each layer that is not below it (neither linked nor part of what
# it links), and two headers of the tree that no library exposes, is
# compiled with the include folders the target's sources get; it passes when
# every one of them is not found. Called once all layers exist.
function(ombrel_layer_checks)
  get_property(_layers GLOBAL PROPERTY OMBREL_LAYERS)
  list(REMOVE_DUPLICATES _layers)
  foreach(_t IN LISTS _layers)
    get_property(_f TARGET ${_t} PROPERTY OMBREL_LAYER_FOLDER)
    file(GLOB_RECURSE _headers RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${_f}/*.h)
    list(SORT _headers)
    list(GET _headers 0 _sample)
    set(_sample_${_t} ${_sample})
  endforeach()
  foreach(_t IN LISTS _layers)
    get_property(_own TARGET ${_t} PROPERTY OMBREL_LAYER_FOLDER)
    _ombrel_folders_below(${_t} _below)
    set(_forbidden tests/support/Harness.h tools/support/GameDemo.h)
    foreach(_u IN LISTS _layers)
      get_property(_uf TARGET ${_u} PROPERTY OMBREL_LAYER_FOLDER)
      # A part of one's own folder, or the folder one is part of, is no other layer.
      _ombrel_inside(${_uf} ${_own} _part)
      _ombrel_inside(${_own} ${_uf} _whole)
      set(_is_below FALSE)
      foreach(_b IN LISTS _below)
        _ombrel_inside(${_uf} ${_b} _in)
        if(_in)
          set(_is_below TRUE)
        endif()
      endforeach()
      if(NOT _part AND NOT _whole AND NOT _is_below)
        list(APPEND _forbidden ${_sample_${_u}})
      endif()
    endforeach()
    foreach(_h IN LISTS _forbidden)
      if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${_h})
        message(FATAL_ERROR "layer check of ${_t}: ${_h} is not in the tree")
      endif()
    endforeach()
    ombrel_layer_check(${_t} ${_forbidden})
  endforeach()
endfunction()

# A test that compiles, with the include folders the sources of `target`
# get, a file that includes each of `forbidden` (headers of other folders),
# and passes when every one of them is not found.
function(ombrel_layer_check target)
  add_test(NAME Layers.${target}
    COMMAND ${CMAKE_COMMAND}
      -DCOMPILER=${CMAKE_CXX_COMPILER}
      "-DINCLUDES=$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,|>"
      "-DFORBIDDEN=${ARGN}"
      -DWORK_DIR=${CMAKE_BINARY_DIR}/layers/check_${target}
      -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayer.cmake)
endfunction()

# Keeps in source list `var` the files of the platform being built: the
# browser's own files replace the desktop's listed beside them (or, for
# tests, leave out what needs what a page has not, such as sockets).
set(OMBREL_WEB_ONLY_SOURCES
  editor/WinCheckWeb.cpp
  engine/platform/WebHaptics.cpp
  engine/platform/WebNativeDialogs.cpp
  framework/HttpRequestWeb.cpp
  progression/AesEcbWeb.cpp)
set(OMBREL_DESKTOP_ONLY_SOURCES
  editor/WinCheck.cpp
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
