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

function(run_host name folder expected_status)
  execute_process(COMMAND "${HOST}" --res "${folder}" --writable "${OUT}/${name}-writable" --seed 1 ${ARGN}
    OUTPUT_VARIABLE printed ERROR_VARIABLE complaint RESULT_VARIABLE status)
  file(WRITE "${OUT}/${name}.log" "${printed}\n--- stderr ---\n${complaint}")
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${name}: the host exited with ${status}, not ${expected_status}; see ${OUT}/${name}.log")
  endif()
  set(printed "${printed}" PARENT_SCOPE)
  set(complaint "${complaint}" PARENT_SCOPE)
endfunction()

function(expect_text name text haystack)
  string(FIND "${haystack}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no \"${text}\"; see ${OUT}/${name}.log")
  endif()
endfunction()

function(expect_no_text name text haystack)
  string(FIND "${haystack}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${name}: \"${text}\" where it should not be; see ${OUT}/${name}.log")
  endif()
endfunction()

# An empty folder.
file(MAKE_DIRECTORY "${OUT}/empty")
run_host(empty "${OUT}/empty" 1 --frames 60)
expect_text(empty "the resource folder ${OUT}/empty holds no game" "${complaint}")
foreach(document IN LISTS documents)
  expect_text(empty "res/${document}.json (missing)" "${complaint}")
endforeach()
expect_no_text(empty "frame 1:" "${printed}")

# Every document there, none of them a data file.
foreach(document IN LISTS documents)
  file(WRITE "${OUT}/damaged/res/${document}.json" "not a data file")
endforeach()
run_host(damaged "${OUT}/damaged" 1 --frames 60)
expect_text(damaged "the resource folder ${OUT}/damaged holds no game" "${complaint}")
foreach(document IN LISTS documents)
  expect_text(damaged "res/${document}.json (does not decipher or parse)" "${complaint}")
endforeach()

# The sample set with one document gone and one damaged: the launch goes on to its start button.
file(COPY "${RES}/" DESTINATION "${OUT}/partial")
file(REMOVE "${OUT}/partial/res/expConfig.json")
file(WRITE "${OUT}/partial/res/skinConfig.json" "not a data file")
run_host(partial "${OUT}/partial" 0 --frames 200)
expect_text(partial "configuration documents that can't be read" "${complaint}")
expect_text(partial "res/expConfig.json (missing), res/skinConfig.json (does not decipher or parse)" "${complaint}")
expect_no_text(partial "res/skill.json" "${complaint}")
expect_text(partial "start button shown" "${printed}")
