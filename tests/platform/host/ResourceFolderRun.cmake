# A resource folder that holds no game is named before the launch: an empty folder, and one
# whose configuration documents are all unreadable, end the host with status 1 and a message
# naming the folder and every document it lacks. A folder where only some documents are
# unreadable launches as the game does, the host listing those on stderr.
if(NOT HOST OR NOT RES OR NOT OUT)
  message(FATAL_ERROR "ResourceFolderRun.cmake needs -DHOST=<inkfist_host> -DRES=<runtime res> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
set(documents skill levelConfig roleConfig skillBookConfig itemConfig battleLevelConfig levelUpConfig
  gameFeatureConfig expConfig gameobjectConfig skinConfig)

include("${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake")

# An empty folder.
file(MAKE_DIRECTORY "${OUT}/empty")
host_run(empty 1 --res "${OUT}/empty" --writable "${OUT}/empty-writable" --seed 1 --frames 60)
expect_text(empty "the resource folder ${OUT}/empty holds no game" "${complaint}")
foreach(document IN LISTS documents)
  expect_text(empty "res/${document}.json (missing)" "${complaint}")
endforeach()
expect_no_text(empty "frame 1:" "${printed}")

# Every document there, none of them a data file.
foreach(document IN LISTS documents)
  file(WRITE "${OUT}/damaged/res/${document}.json" "not a data file")
endforeach()
host_run(damaged 1 --res "${OUT}/damaged" --writable "${OUT}/damaged-writable" --seed 1 --frames 60)
expect_text(damaged "the resource folder ${OUT}/damaged holds no game" "${complaint}")
foreach(document IN LISTS documents)
  expect_text(damaged "res/${document}.json (does not decipher or parse)" "${complaint}")
endforeach()

# The sample set with one document gone and one damaged: the launch goes on to its start button.
file(COPY "${RES}/" DESTINATION "${OUT}/partial")
file(REMOVE "${OUT}/partial/res/expConfig.json")
file(WRITE "${OUT}/partial/res/skinConfig.json" "not a data file")
host_run(partial 0 --res "${OUT}/partial" --writable "${OUT}/partial-writable" --seed 1 --frames 200)
expect_text(partial "configuration documents that can't be read" "${complaint}")
expect_text(partial "res/expConfig.json (missing), res/skinConfig.json (does not decipher or parse)" "${complaint}")
expect_no_text(partial "res/skill.json" "${complaint}")
expect_text(partial "start button shown" "${printed}")
