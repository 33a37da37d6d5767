# The browser build of the program: <build>/site/ holds the page, its script,
# the loader (ombrel.js), the program (ombrel.wasm) and its files
# (ombrel.data: the data folder, the level sources for the editor and the
# font, preloaded). ombrel_node is the
# same program for node, headless (replays, the determinism check).
set(OMBREL_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(OMBREL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
if(NOT EXISTS ${OMBREL_FONT})
  message(FATAL_ERROR "${OMBREL_FONT} is missing (Debian's fonts-dejavu-core)")
endif()
set_target_properties(ombrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${OMBREL_SITE_DIR} SUFFIX ".js")
target_link_options(ombrel PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -lidbfs.js "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js" -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency
  "--preload-file=${OMBREL_DATA_DIR}@/data"
  "--preload-file=${CMAKE_SOURCE_DIR}/levels@/levels"
  "--preload-file=${OMBREL_FONT}@${OMBREL_FONT}")
set_property(TARGET ombrel APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

add_executable(ombrel_node main.cpp)
target_link_libraries(ombrel_node PRIVATE ombrel_boot ombrel_editor)
set_target_properties(ombrel_node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
target_link_options(ombrel_node PRIVATE ${OMBREL_NODE_LINK_OPTIONS})

foreach(_f index.html page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${_f} ${OMBREL_SITE_DIR}/${_f} COPYONLY)
endforeach()
