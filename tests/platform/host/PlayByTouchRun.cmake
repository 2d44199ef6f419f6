# A battle won from the command line by touches alone: a new player goes straight into the
# practice level "mapLevel_0009" under manual control, a finger held for 2 s on the
# opponent's side (the hero walks to it) and then a tap on the tap grid's cell (2, 1) every
# half second; the printout must show the level, the hero's hits and the win.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "PlayByTouchRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

set(touches --swipe 400:300,500:310,500:2.0)
foreach(frame RANGE 540 1110 30)
  list(APPEND touches --tap ${frame}:1801,154)
endforeach()
execute_process(COMMAND "${HOST}" --writable "${OUT}/writable" --level mapLevel_0009 --seed 2
    --frames 1150 ${touches}
  OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE status)
file(WRITE "${OUT}/touch_win.log" "${printed}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host exited with ${status}; its printout is in ${OUT}/touch_win.log")
endif()
set(rest "${printed}")
foreach(line IN ITEMS "battle: level mapLevel_0009" "frame 400: swipe" "hit: role_10 (hero) strikes"
                      "result: won")
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the host did not print \"${line}\" in its place; its printout is in ${OUT}/touch_win.log")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
