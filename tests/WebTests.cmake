# The unit tests built for WebAssembly and run by node, each program as one
# test ("web.<folder>"). Tests that need what node has not are left out of
# it by gtest filter and listed as tests of their own, labelled with what
# they need and disabled, so ctest reports each as not run:
#   needs-gl        a GL context (node has no WebGL)
#   needs-sockets   a local server or client socket
#   needs-process   starting another program
#   needs-audio     a sound device (a page has one once touched)
#   needs-accounts  the system's account database (for a home folder)
#   needs-file-times  setting a file's time (node's file system layer keeps
#                   its own)
# The folders whose tests run the native programs (the automated player's
# levels, replays, previews) are checked natively only.
# Each entry: folder, what it needs, the gtest filter of those tests.
set(OMBREL_WEB_NEEDS
  "engine needs-gl *GlFrameTest.*:GlFrameMemoryTest.*"
  "render needs-gl GlBackend.*"
  "game needs-gl RunFailureTest.AWindowedRunShowsWhyOnScreen"
  "framework needs-sockets WebAvatarTest.*:WebRequestTest.*:WebRequestTimeoutTest.*"
  "services needs-sockets RemoteConfigTest.*:RemoteVarsFromServerTest.*"
  "services needs-process SaveKillTest.*"
  "audio needs-audio AudioMixerTest.*"
  "engine needs-process StorageSafetyTest.ConcurrentWritersNeverShareATemporaryFile"
  "engine needs-accounts StorageSafetyTest.WithoutHomeTheAccountsHomeIsUsedNeverASharedFolder"
  "engine needs-file-times StorageSafetyTest.TemporaryFilesLeftByInterruptedWritesAreRemoved")
set(OMBREL_WEB_NATIVE_FOLDERS bot replay preview editor)

file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp)
add_library(ombrel_test_support STATIC ${_support})
target_include_directories(ombrel_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# A test file may also name another from the tree's root ("tests/<folder>/..."),
# with nothing else of the root on the path.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/layers/tests)
file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/layers/tests/tests SYMBOLIC)
target_include_directories(ombrel_test_support PUBLIC ${CMAKE_BINARY_DIR}/layers/tests)
target_link_libraries(ombrel_test_support PUBLIC ombrel_boot GTest::gtest)

find_program(NODE_PROGRAM node REQUIRED)
set(_node ${NODE_PROGRAM} --no-experimental-fetch --stack-size=4000)
file(GLOB _test_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
foreach(_dir IN LISTS _test_dirs)
  if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_dir} OR _dir STREQUAL "support" OR
     _dir IN_LIST OMBREL_WEB_NATIVE_FOLDERS)
    continue()
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_dir}/*.cpp)
  ombrel_platform_sources(_src)
  if(NOT _src)
    continue()
  endif()
  add_executable(test_${_dir} ${_src})
  target_link_libraries(test_${_dir} PRIVATE ombrel_game ombrel_test_support GTest::gtest_main
    nlohmann_json::nlohmann_json)
  # Linked without the slow whole-program passes: compiled as optimised as
  # the game, they run as fast, and CI links them sooner.
  target_link_options(test_${_dir} PRIVATE ${OMBREL_NODE_LINK_OPTIONS} -O1)
  set_target_properties(test_${_dir} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(_left_out)
  foreach(_entry IN LISTS OMBREL_WEB_NEEDS)
    separate_arguments(_e UNIX_COMMAND "${_entry}")
    list(GET _e 0 _folder)
    list(GET _e 1 _need)
    list(GET _e 2 _filter)
    if(_folder STREQUAL _dir)
      list(APPEND _left_out ${_filter})
      add_test(NAME web.${_dir}.${_need} COMMAND ${_node} $<TARGET_FILE:test_${_dir}> "--gtest_filter=${_filter}")
      set_tests_properties(web.${_dir}.${_need} PROPERTIES LABELS ${_need} DISABLED TRUE)
    endif()
  endforeach()
  list(JOIN _left_out ":" _left_out)
  set(_filter_arg)
  if(_left_out)
    set(_filter_arg "--gtest_filter=-${_left_out}")
  endif()
  add_test(NAME web.${_dir} COMMAND ${_node} $<TARGET_FILE:test_${_dir}> --gtest_brief=1 ${_filter_arg})
  set_tests_properties(web.${_dir} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;OMBREL_DATA=${OMBREL_DATA_DIR}"
    TIMEOUT 900 LABELS web)
endforeach()

# The physics tests also drive the physics library's world directly.
if(TARGET test_physics)
  target_link_libraries(test_physics PRIVATE PkgConfig::BULLET)
endif()

# clang 14 (the web toolchain's) crashes splitting one of these coroutines
# at -O2 and above.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/engine/RoutineTest.cpp PROPERTIES COMPILE_OPTIONS -O1)
