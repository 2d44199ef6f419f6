# Runs whose writes fail end the host with a non-zero status and a message: a save that
# cannot be written (its temporary name is taken by a folder, as a full disk refuses the
# file), then the same folder once the way is clear again, where the save is written and a
# temporary file an earlier write left behind is removed; and snapshots into a folder
# that does not exist or of a frame never reached.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "UnwrittenRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
set(writable "${OUT}/writable")
file(MAKE_DIRECTORY "${writable}/playerInfo.json.tmp")

include("${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake")
set(every_run --writable "${writable}" --seed 1)

host_run(save_refused 3 ${every_run} --frames 300)
expect_text(save_refused "the game's newest progress is not saved: playerInfo.json could not be written"
  "${complaint}")
if(EXISTS "${writable}/playerInfo.json")
  message(FATAL_ERROR "save_refused: a save was written where none could be")
endif()

# The way is clear again; an interrupted write's temporary file and a stranger's remain.
file(REMOVE_RECURSE "${writable}/playerInfo.json.tmp")
file(WRITE "${writable}/playerInfo.json.tmp" "half a save")
file(WRITE "${writable}/notes.tmp" "not the game's")
host_run(save_written 0 ${every_run} --frames 300)
if(NOT EXISTS "${writable}/playerInfo.json")
  message(FATAL_ERROR "save_written: no save in ${writable}")
endif()
if(EXISTS "${writable}/playerInfo.json.tmp")
  message(FATAL_ERROR "save_written: the stale playerInfo.json.tmp is still there")
endif()
if(NOT EXISTS "${writable}/notes.tmp")
  message(FATAL_ERROR "save_written: a temporary file that is not the game's was removed")
endif()

host_run(snapshot_refused 4 ${every_run} --frames 10 --snapshot "5:${OUT}/no-such-folder/launch.png")
expect_text(snapshot_refused "1 requested snapshot could not be written" "${complaint}")

# A snapshot of a frame the run never reaches is not written either.
host_run(snapshot_never_reached 4 ${every_run} --frames 10 --snapshot "20:${OUT}/late.png")
expect_text(snapshot_never_reached "1 requested snapshot could not be written" "${complaint}")
