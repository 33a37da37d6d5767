# Run by the Layers.IncludeGraphFindsBackEdges test: the include graph script
# on a small tree of its own, where an actor includes the game folder (one
# layer up) and the engine's render includes its ui (a sibling above it),
# must fail and name both edges with their files; the same tree without
# them must pass.
set(_tree ${WORK_DIR}/tree)
file(REMOVE_RECURSE ${_tree})
file(WRITE ${_tree}/engine/core/Ref.h "#pragma once\n")
file(WRITE ${_tree}/engine/ui/Canvas.h "#pragma once\n#include \"engine/core/Ref.h\"\n")
file(WRITE ${_tree}/game/Global.h "#pragma once\n")
file(WRITE ${_tree}/actors/Actor.cpp "#include \"actors/Actor.h\"\n#include \"engine/core/Ref.h\"\n")

function(run_graph expect_rc out)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} --root ${_tree} --quiet
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL expect_rc)
    message(FATAL_ERROR "expected exit status ${expect_rc}, got ${_rc}:\n${_out}")
  endif()
  set(${out} "${_out}" PARENT_SCOPE)
endfunction()

file(WRITE ${_tree}/actors/Actor.h "#pragma once\n#include \"engine/core/Ref.h\"\n")
file(WRITE ${_tree}/engine/render/Camera.cpp "#include \"engine/core/Ref.h\"\n")
run_graph(0 _out)

file(WRITE ${_tree}/actors/Actor.h "#pragma once\n#include \"engine/core/Ref.h\"\n#include \"game/Global.h\"\n")
file(WRITE ${_tree}/engine/render/Camera.cpp "#include \"engine/core/Ref.h\"\n#include \"engine/ui/Canvas.h\"\n")
run_graph(1 _out)
foreach(_expected "back up a layer: actors -> game  1" "actors/Actor.h:3: game/Global.h"
                  "back up a layer: engine/render -> engine/ui  1" "engine/render/Camera.cpp:2: engine/ui/Canvas.h")
  string(FIND "${_out}" "${_expected}" _at)
  if(_at LESS 0)
    message(FATAL_ERROR "'${_expected}' not reported:\n${_out}")
  endif()
endforeach()

file(WRITE ${_tree}/newfolder/Thing.h "#pragma once\n")
run_graph(1 _out)
string(FIND "${_out}" "folder 'newfolder' is not in the layer picture" _at)
if(_at LESS 0)
  message(FATAL_ERROR "a folder outside the picture was not reported:\n${_out}")
endif()
message(STATUS "back edges and unplaced folders are reported")
