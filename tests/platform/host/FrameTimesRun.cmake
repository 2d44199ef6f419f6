# The host's --frame-times: a run through the launch screen and a tap on its start button
# prints, after its last frame, the report of every frame by scene and the longest frames.
# (Which frames are the longest depends on the machine, so what they list is not checked.)
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "FrameTimesRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${HOST}" --writable "${OUT}/writable" --seed 2 --frames 240 --tap 170:1024,90
    --frame-times
  OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE status)
file(WRITE "${OUT}/frame_times.log" "${printed}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the host exited with ${status}; its printout is in ${OUT}/frame_times.log")
endif()
set(rest "${printed}")
foreach(line IN ITEMS "ran 240 frames" "frame times: 240 frames" "section" "LaunchScene"
                      "eng::TransitionCrossFade (0.50 s) to MainScene" "the 10 longest frames:")
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the host did not print \"${line}\" in its place; its printout is in ${OUT}/frame_times.log")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
