# The screen ratio's one bound: the tallest screen the host accepts, through --ratio or the
# settings file, is one whose frame a snapshot draws (2048 x 8192); a taller one ends the
# host with status 2 and the bound, before a frame runs.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "ScreenRatioRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/../host/HostRunChecks.cmake")

host_run(tallest 0 --ratio 4 --writable "${OUT}/writable" --frames 2 --snapshot "2:${OUT}/tallest.png")
expect_text(tallest "snapshot ${OUT}/tallest.png (2048x8192)" "${printed}")

file(WRITE "${OUT}/tallest.json" "{\"screenRatio\": 4}")
host_run(tallest_settings 0 --settings "${OUT}/tallest.json" --writable "${OUT}/writable" --frames 1)
expect_text(tallest_settings "design frame: 2048.00 x 8192.00" "${printed}")

host_run(taller 2 --ratio 4.01 --writable "${OUT}/writable" --frames 1)
expect_text(taller "--ratio needs a screen height / width from 0.1 to 4 " "${complaint}")
expect_no_text(taller "frame 1:" "${printed}")

file(WRITE "${OUT}/taller.json" "{\"screenRatio\": 5}")
host_run(taller_settings 2 --settings "${OUT}/taller.json" --writable "${OUT}/writable" --frames 1)
expect_text(taller_settings
  "the settings file ${OUT}/taller.json is not usable: \"screenRatio\" is 5, not from 0.1 to 4" "${complaint}")
expect_no_text(taller_settings "frame 1:" "${printed}")
