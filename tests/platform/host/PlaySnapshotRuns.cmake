# Two headless runs of the host that share one writable folder, as two launches of the game
# on one phone share its save:
#  1. a new player: the launch screen; a tap on its start button leads to the hub; a tap on the
#     first lantern opens the level alert under its first-use guide; a tap in the guide's hole
#     starts the first level, a street fight of the hero (left alone) against the first of its
#     soldiers, who come one at a time.
#  2. the same player again, straight into the practice level "mapLevel_0009", fighting by
#     itself (--auto) against an opponent that does not attack: the win, the level-up view
#     closed by its button, the victory view, its close button back to the hub, and the level
#     alert, now without its guide.
# Each run's printout must show, in order, the steps that the pictures are meant to show.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "PlaySnapshotRuns.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

function(play_run name)
  cmake_parse_arguments(ARG "" "" "ARGS;EXPECT" ${ARGN})
  execute_process(COMMAND "${HOST}" --writable "${OUT}/writable" ${ARG_ARGS}
    OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE status)
  file(WRITE "${OUT}/${name}.log" "${printed}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "host run ${name} exited with ${status}; its printout is in ${OUT}/${name}.log")
  endif()
  # In the order given: a picture taken before the step it should show would not count.
  set(rest "${printed}")
  foreach(line IN LISTS ARG_EXPECT)
    string(FIND "${rest}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR
        "host run ${name} did not print \"${line}\" in its place; its printout is in ${OUT}/${name}.log")
    endif()
    string(SUBSTRING "${rest}" ${at} -1 rest)
  endforeach()
endfunction()

play_run(new_player
  ARGS --seed 2 --frames 800
    --snapshot 160:${OUT}/launch.png
    --tap 170:1024,90
    --snapshot 290:${OUT}/hub.png
    --tap 300:mapLevel_0001
    --tap 330:11,639
    --snapshot 800:${OUT}/battle.png
  EXPECT
    "frame 160: snapshot ${OUT}/launch.png (2048x1152)"
    "scene MainScene"
    "frame 290: snapshot ${OUT}/hub.png (2048x1152)"
    "battle: level mapLevel_0001"
    "spawn: role_11, team 2"
    "frame 800: snapshot ${OUT}/battle.png (2048x1152)")

play_run(returning_player
  ARGS --seed 2 --frames 1900 --level mapLevel_0009 --auto
    --tap 1400:okBtn
    --snapshot 1500:${OUT}/victory.png
    --tap 1560:close
    --tap 1800:mapLevel_0001
    --snapshot 1900:${OUT}/alert.png
  EXPECT
    "battle: level mapLevel_0009"
    "result: won"
    "frame 1400: tap on okBtn"
    "frame 1500: snapshot ${OUT}/victory.png (2048x1152)"
    "frame 1560: tap on close"
    "scene MainScene"
    "frame 1900: snapshot ${OUT}/alert.png (2048x1152)")
