# A settings file named by --settings is read to its last member: one of another type ends the
# host with status 2 and a message naming the member (never the data-file key itself), before
# a frame runs, as one out of its range does. The same file found beside the writable folder
# gives the defaults with a log line, and the host runs; so does a FIFO there, unwaited for.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "SettingsMembersRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/../host/HostRunChecks.cmake")
# A guard, not a measure: a host held in a FIFO's open is ended.
set(HOST_PREFIX timeout 60)

set(members
  "key|{\"dataFileKey\": 5}|\"dataFileKey\" is not a text"
  "ratio|{\"screenRatio\": \"tall\"}|\"screenRatio\" is not a number"
  "language|{\"isCN\": \"yes\"}|\"isCN\" is not true or false")
foreach(member IN LISTS members)
  string(REPLACE "|" ";" parts "${member}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(GET parts 2 why)
  file(WRITE "${OUT}/${name}.json" "${text}")
  host_run(named_${name} 2 --settings "${OUT}/${name}.json" --writable "${OUT}/writable" --frames 1)
  expect_text(named_${name} "inkfist_host: the settings file ${OUT}/${name}.json is not usable: ${why}\n"
    "${complaint}")
  expect_no_text(named_${name} "frame 1:" "${printed}")

  file(MAKE_DIRECTORY "${OUT}/beside_${name}")
  file(WRITE "${OUT}/beside_${name}/desktop-settings.json" "${text}")
  host_run(beside_${name} 0 --writable "${OUT}/beside_${name}/writable" --frames 1)
  expect_text(beside_${name} "log: DesktopSettings: ${why}; using the default\n" "${printed}")
  expect_text(beside_${name} "ran 1 frames" "${printed}")
endforeach()

file(MAKE_DIRECTORY "${OUT}/beside_fifo")
execute_process(COMMAND mkfifo "${OUT}/beside_fifo/desktop-settings.json" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not make the FIFO ${OUT}/beside_fifo/desktop-settings.json")
endif()
host_run(beside_fifo 0 --writable "${OUT}/beside_fifo/writable" --frames 1)
expect_text(beside_fifo "log: DesktopSettings: cannot read the settings from ${OUT}/beside_fifo/desktop-settings.json, which is a FIFO, not a regular file; using the defaults"
  "${printed}")
expect_text(beside_fifo "ran 1 frames" "${printed}")
