# A resource folder that holds no game is named before the launch: an empty folder, one
# whose configuration documents are all unreadable, and one lacking any document every
# battle needs end the host with status 1 and a message naming the folder and those
# documents. A folder where only other documents are unreadable launches as the game does,
# the host listing those on stderr, each with what is wrong with it.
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

# Each document found but not read says why: a folder, a FIFO and a link to a device are not
# files; one the host may not open says the system's words. None is needed by every battle.
file(COPY "${RES}/" DESTINATION "${OUT}/kinds")
foreach(document skinConfig expConfig gameFeatureConfig levelUpConfig)
  file(REMOVE "${OUT}/kinds/res/${document}.json")
endforeach()
file(MAKE_DIRECTORY "${OUT}/kinds/res/skinConfig.json")
execute_process(COMMAND mkfifo "${OUT}/kinds/res/expConfig.json" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not make the FIFO ${OUT}/kinds/res/expConfig.json")
endif()
file(CREATE_LINK /dev/null "${OUT}/kinds/res/gameFeatureConfig.json" SYMBOLIC)
file(WRITE "${OUT}/kinds/res/levelUpConfig.json" "locked")
execute_process(COMMAND chmod 000 "${OUT}/kinds/res/levelUpConfig.json")
# The superuser opens any file; run without that power, where it can be given up.
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
set(locked_checked TRUE)
if(user STREQUAL "0")
  # Given up when a command runs without the power and the locked file then stays shut.
  set(locked_checked FALSE)
  find_program(SETPRIV setpriv)
  if(SETPRIV)
    set(without_power "${SETPRIV}" --bounding-set=-dac_override,-dac_read_search)
    execute_process(COMMAND ${without_power} true RESULT_VARIABLE runs OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${without_power} cat "${OUT}/kinds/res/levelUpConfig.json"
      RESULT_VARIABLE opened OUTPUT_QUIET ERROR_QUIET)
    if(runs EQUAL 0 AND NOT opened EQUAL 0)
      set(locked_checked TRUE)
      set(HOST_PREFIX ${without_power})
    endif()
  endif()
  if(NOT locked_checked)
    file(REMOVE "${OUT}/kinds/res/levelUpConfig.json")
    file(COPY "${RES}/res/levelUpConfig.json" DESTINATION "${OUT}/kinds/res")
    message(STATUS "kinds: the superuser can't give up opening any file here; the unopenable document is not checked")
  endif()
endif()
host_run(kinds 0 --res "${OUT}/kinds" --writable "${OUT}/kinds-writable" --seed 1 --frames 200)
unset(HOST_PREFIX)
file(REMOVE "${OUT}/kinds/res/levelUpConfig.json")
expect_text(kinds "configuration documents that can't be read" "${complaint}")
expect_text(kinds "res/skinConfig.json (is not a file)" "${complaint}")
expect_text(kinds "res/expConfig.json (is not a file)" "${complaint}")
expect_text(kinds "res/gameFeatureConfig.json (is not a file)" "${complaint}")
if(locked_checked)
  expect_text(kinds "res/levelUpConfig.json (cannot be read (Permission denied))" "${complaint}")
endif()
expect_no_text(kinds "(missing)" "${complaint}")
expect_text(kinds "start button shown" "${printed}")

# Without any one document that every battle needs, the host says so and launches nothing;
# other unreadable documents are named after them.
file(COPY "${RES}/" DESTINATION "${OUT}/needed")
file(RENAME "${OUT}/needed/res/expConfig.json" "${OUT}/expConfig.json")
set(needed_cases
  "skill|damaged|does not decipher or parse"
  "skillBookConfig|damaged|does not decipher or parse"
  "roleConfig|damaged|does not decipher or parse"
  "battleLevelConfig|damaged|does not decipher or parse"
  "skill|gone|missing"
  "skill|folder|is not a file"
  "skill|huge|is too big (17825792 bytes<semicolon> a data file holds at most 16 MB)")
foreach(entry IN LISTS needed_cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 document)
  list(GET parts 1 harm)
  list(GET parts 2 why)
  string(REPLACE "<semicolon>" ";" why "${why}")  # a ';' would split the list of cases
  set(file "${OUT}/needed/res/${document}.json")
  file(RENAME "${file}" "${OUT}/kept.json")
  if(harm STREQUAL "damaged")
    file(WRITE "${file}" "not a data file")
  elseif(harm STREQUAL "folder")
    file(MAKE_DIRECTORY "${file}")
  elseif(harm STREQUAL "huge")
    # Sparse: refused by its size, it costs neither disk nor memory.
    file(WRITE "${file}" "x")
    execute_process(COMMAND truncate -s 17M "${file}" RESULT_VARIABLE truncated)
    if(NOT truncated EQUAL 0)
      message(FATAL_ERROR "could not make ${file} 17 MB")
    endif()
  endif()
  set(name "needs_${document}_${harm}")
  host_run(${name} 1 --res "${OUT}/needed" --writable "${OUT}/${name}-writable" --seed 1 --frames 60)
  expect_text(${name} "the resource folder ${OUT}/needed holds no game: no battle can be fought without" "${complaint}")
  expect_text(${name} "can't be read: res/${document}.json (${why})\n" "${complaint}")
  expect_text(${name} "nor can these be read: res/expConfig.json (missing)" "${complaint}")
  expect_no_text(${name} "frame 1:" "${printed}")
  file(REMOVE_RECURSE "${file}")
  file(RENAME "${OUT}/kept.json" "${file}")
endforeach()
