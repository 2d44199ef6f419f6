# Writes the six screen pictures the README shows and the reference-picture test compares,
# each by a seeded headless run of the host at fixed 1/60 s frames:
#   launch, hub, alert   a new player: the launch screen, a tap on start, the hub, a tap on
#                        the first lantern and its level alert (under its first-use guide),
#                        whose guided tap starts the level
#   styles               the same player again: start, and the hub's styles button
#   battle               the street level "mapLevel_0001" fought by itself (seed 7)
#   victory              the practice level "mapLevel_0009" won by itself (seed 2), the
#                        level-up view closed, the victory view
# -DHOST=<inkfist_host> -DOUT=<folder>; -DRES=<resource folder> runs on another resource
# folder; -DRUNS=first limits it to the first run (launch, hub, alert).
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "ScreenPictures.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(MAKE_DIRECTORY "${OUT}")
set(res_option "")
if(RES)
  set(res_option --res "${RES}")
endif()

# Runs of one name share a writable folder, as launches of the game on one phone share its save.
function(picture_run name log)
  execute_process(COMMAND "${HOST}" --writable "${OUT}/${name}-writable" ${res_option} ${ARGN}
    OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE status)
  file(WRITE "${OUT}/${log}.log" "${printed}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "host run ${log} exited with ${status}; its printout is in ${OUT}/${log}.log")
  endif()
endfunction()

foreach(name new_player battle won_practice)
  file(REMOVE_RECURSE "${OUT}/${name}-writable")
endforeach()
picture_run(new_player new_player --seed 2 --frames 400
  --snapshot 160:${OUT}/launch.png --tap 170:1024,90 --snapshot 290:${OUT}/hub.png
  --tap 300:mapLevel_0001 --snapshot 330:${OUT}/alert.png --tap 335:11,639)
if(RUNS STREQUAL "first")
  return()
endif()
picture_run(new_player returning_player --seed 2 --frames 420
  --tap 170:1024,90 --tap 300:btn_kungfu --snapshot 420:${OUT}/styles.png)
picture_run(battle battle --level mapLevel_0001 --seed 7 --auto --frames 600 --snapshot 600:${OUT}/battle.png)
picture_run(won_practice won_practice --level mapLevel_0009 --seed 2 --auto --frames 1500
  --tap 1400:okBtn --snapshot 1500:${OUT}/victory.png)
