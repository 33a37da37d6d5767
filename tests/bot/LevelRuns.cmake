# Every shipped level played by the automated player on both routes, one
# test each: a change that makes a level unwinnable fails here, and so does
# one that makes a level marked stealth-solvable in levels/README.md
# unwinnable without the alarm.
file(GLOB _bot_levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/main/level_*.json)
foreach(_src IN LISTS _bot_levels)
  get_filename_component(_name ${_src} NAME_WE)
  string(REGEX REPLACE "^level_" "" _n ${_name})
  foreach(_route fight stealth)
    add_test(NAME Bot.level_${_n}.${_route}
      COMMAND bot --level ${_n} --route ${_route} --stealth-list ${CMAKE_SOURCE_DIR}/levels/README.md --check)
    set_tests_properties(Bot.level_${_n}.${_route} PROPERTIES
      ENVIRONMENT "SDL_AUDIODRIVER=dummy;OMBREL_DATA=${OMBREL_DATA_DIR}" TIMEOUT 300 LABELS bot)
  endforeach()
endforeach()

if(TARGET test_bot)
  target_link_libraries(test_bot PRIVATE ombrel_bot)
endif()

# A short soak: a few levels played twice over in one process, with a death
# and its retry, pauses between plays, no warning or error line and the
# resident size flat between the rounds. Under the sanitizers the resident
# size holds their quarantine and shadow memory, so only the rest is checked.
set(_soak_growth 5)
if(OMBREL_SANITIZE)
  set(_soak_growth 100000)
endif()
add_test(NAME Bot.soak COMMAND bot --soak 2 --levels 1-6 --stealth-level 1 --growth-limit ${_soak_growth})
set_tests_properties(Bot.soak PROPERTIES
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;OMBREL_DATA=${OMBREL_DATA_DIR}" TIMEOUT 300 LABELS bot)
