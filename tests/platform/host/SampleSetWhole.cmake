# The launch and a level of every kind, each played from an empty writable folder through the
# entry the game gives it and back to the hub: nothing they print may say that the sample set
# lacks an id ("has no entry"), a widget ("missing widget") or a fighter's style
# (`cannot find ""`, a skeleton made for no style).
# The only lines let through are look-ups of ids that no configuration can hold, so that no
# entry could answer them:
#  - the duel's "bossId" "duelConfig" means "the next duel enemy", not a role; the level still
#    builds its boss record from the role configuration before the duel gives it the enemy's role;
#  - the played-back opponent is a robot record, whose drop list names its style by the style's
#    own id ("whole_book_0005"), not by the item that stands for the style, and a won PvP battle
#    builds an item record for every entry of that list.
#   -DHOST=<inkfist_host> -DOUT=<folder> -DANSWERS=<server answers file>
#   -DTUTORIAL_GESTURES=<the tutorial's swipes, ;-separated>
if(NOT HOST OR NOT OUT OR NOT ANSWERS OR NOT TUTORIAL_GESTURES)
  message(FATAL_ERROR "SampleSetWhole.cmake needs -DHOST=<inkfist_host> -DOUT=<folder> "
    "-DANSWERS=<server answers file> -DTUTORIAL_GESTURES=<swipes>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake")

set(lacking "")
set(let_through "")
# play(<name> [ALLOW <line>...] OPTIONS <host options>...): one run in its own empty folder.
function(play name)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "" "ALLOW;OPTIONS")
  host_run(${name} 0 --writable "${OUT}/${name}-writable" ${run_OPTIONS})
  if(run_OPTIONS MATCHES "--back-to-hub")
    expect_text(${name} "back on the hub" "${printed}")
  endif()
  file(STRINGS "${OUT}/${name}.log" lines REGEX "has no entry|missing widget|cannot find \"\"")
  foreach(line IN LISTS lines)
    set(allowed FALSE)
    foreach(text IN LISTS run_ALLOW)
      string(FIND "${line}" "${text}" at)
      if(NOT at EQUAL -1)
        set(allowed TRUE)
      endif()
    endforeach()
    if(allowed)
      list(APPEND let_through "${name}: ${line}")
    else()
      list(APPEND lacking "${name}: ${line}")
    endif()
  endforeach()
  set(lacking "${lacking}" PARENT_SCOPE)
  set(let_through "${let_through}" PARENT_SCOPE)
endfunction()

# Ten minutes of battle at most after an entry of at most a minute; every run below reaches
# the hub long before.
set(level_run --seed 1 --auto --back-to-hub --frames 41400)
play(launch OPTIONS --seed 2 --frames 400 --tap 170:1024,90 --tap 300:mapLevel_0001 --tap 335:11,639)
play(street OPTIONS --level mapLevel_0001 ${level_run})
play(practice OPTIONS --level mapLevel_0009 ${level_run})
play(dodge OPTIONS --level mapLevel_0005 ${level_run})
play(duel ALLOW "the role configuration has no entry \"duelConfig\""
  OPTIONS --level mapLevel_0006 --learn whole_book_0002 ${level_run})
# A second learned style, so that the fellows' pick is shown.
play(group_fight OPTIONS --level mapLevel_0007 --learn whole_book_0002 ${level_run})
play(pvp ALLOW "the item configuration has no entry \"whole_book_0005\""
  OPTIONS --level pkLevel_0001 --server-answers "${ANSWERS}" --coins 1000 --tap 200:rival --tap 260:okbtn
    ${level_run})
play(tutorial OPTIONS --level mapLevel_tutorial_0001 ${TUTORIAL_GESTURES} ${level_run})

if(lacking)
  list(JOIN lacking "\n  " text)
  message(FATAL_ERROR "the sample runs asked for what the sample set lacks (printouts in ${OUT}):\n  ${text}")
endif()
foreach(line IN LISTS let_through)
  message(STATUS "an id no configuration can hold, as expected: ${line}")
endforeach()
