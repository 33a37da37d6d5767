# Every shipped level played by the automated player on both routes, one
# test each (under the sanitizers, a subset that holds every kind of item): a
# change that makes a level unwinnable fails here, and so does
# one that makes a level marked stealth-solvable in levels/README.md
# unwinnable without the alarm.
file(GLOB _bot_levels CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/main/level_*.json)
list(SORT _bot_levels COMPARE NATURAL)
if(OMBREL_SANITIZE)
  # Under the sanitizers a play takes many times as long: the player plays
  # only levels that together hold every kind of item, picked one by one (the
  # level with the most kinds not yet held first, the lower number on a tie).
  set(_uncovered)
  foreach(_src IN LISTS _bot_levels)
    file(READ ${_src} _text)
    string(REGEX MATCHALL "\"template\"[ \t\r\n]*:[ \t\r\n]*\"[A-Za-z0-9_]+\"" _found "${_text}")
    set(_kinds)
    foreach(_m IN LISTS _found)
      string(REGEX REPLACE ".*\"([A-Za-z0-9_]+)\"$" "\\1" _kind "${_m}")
      list(APPEND _kinds ${_kind})
    endforeach()
    list(REMOVE_DUPLICATES _kinds)
    set(_kinds_of_${_src} ${_kinds})
    list(APPEND _uncovered ${_kinds})
  endforeach()
  list(REMOVE_DUPLICATES _uncovered)
  set(_picked)
  while(_uncovered)
    set(_best "")
    set(_best_count 0)
    foreach(_src IN LISTS _bot_levels)
      set(_count 0)
      foreach(_kind IN LISTS _kinds_of_${_src})
        if(_kind IN_LIST _uncovered)
          math(EXPR _count "${_count} + 1")
        endif()
      endforeach()
      if(_count GREATER _best_count)
        set(_best ${_src})
        set(_best_count ${_count})
      endif()
    endforeach()
    list(APPEND _picked ${_best})
    foreach(_kind IN LISTS _kinds_of_${_best})
      list(REMOVE_ITEM _uncovered ${_kind})
    endforeach()
  endwhile()
  set(_bot_levels ${_picked})
  list(SORT _bot_levels COMPARE NATURAL)
endif()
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
