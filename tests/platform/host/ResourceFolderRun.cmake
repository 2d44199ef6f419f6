# A resource folder that holds no game is named before the launch: an empty folder, one
# whose configuration documents are all unreadable, and one lacking any document every
# battle needs end the host with status 1 and a message naming the folder and those
# documents. A folder where only other documents are unreadable launches as the game does,
# the host listing those on stderr, each with what is wrong with it. A folder whose documents
# read but whose fighters can't be drawn or can't fight is refused the same way, or plays.
if(NOT HOST OR NOT RES OR NOT OUT OR NOT DATAFILE)
  message(FATAL_ERROR "ResourceFolderRun.cmake needs -DHOST=<inkfist_host> -DRES=<runtime res> -DOUT=<folder> "
    "-DDATAFILE=<inkfist_datafile>")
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

# Folders whose documents all read, but whose fighters can't be drawn or can't fight: each row
# damages one file of one copied folder. A row either is refused before the launch, naming the
# file and what is wrong with it, or plays level 1 to its result with every fighter given a
# style ("cannot find """ is a skeleton asked for without one).
file(COPY "${RES}/" DESTINATION "${OUT}/unfit")
set(unfit "${OUT}/unfit")
function(decipher file into)
  execute_process(COMMAND "${DATAFILE}" decipher "${file}" OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not decipher ${file}")
  endif()
  set(${into} "${text}" PARENT_SCOPE)
endfunction()
function(encipher text file)
  file(WRITE "${OUT}/plain.json" "${text}")
  execute_process(COMMAND "${DATAFILE}" encipher "${OUT}/plain.json" "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not encipher ${file}")
  endif()
endfunction()
decipher("${unfit}/res/skill.json" skills)
string(JSON first_skill MEMBER "${skills}" 0)
# name|damaged file|what the refusal says of it, or "plays"
set(unfit_cases
  "skeleton_missing|totalAnimSL.json|totalAnimSL.json (missing)"
  "skeleton_cut_in_two|totalAnimSL.json|totalAnimSL.json (does not decipher"
  "skeleton_without_bones|totalAnimSL.json|totalAnimSL.json (does not parse with common_tex.atlas (the skeleton has no bones))"
  "atlas_garbage|common_tex.atlas|common_tex.atlas (can't be read as an atlas"
  "starting_style_removed|res/skillBookConfig.json|res/skillBookConfig.json (lacks the starting style \"whole_book_0001\""
  "skill_type_as_text|res/skill.json|res/skill.json (a battle reads members of these entries as absent, for they are of the wrong type: ${first_skill}: \"type\" is not a number)"
  "styles_without_skills|res/skillBookConfig.json|res/skillBookConfig.json (these styles give their fighters no \"run\" move or no attack among their basic skills, so they never close in or never strike: whole_book_0001 (neither)"
  "unknown_soldier_role|res/battleLevelConfig.json|plays"
  "only_unknown_roles|res/battleLevelConfig.json|plays")
foreach(entry IN LISTS unfit_cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 damaged)
  list(GET parts 2 expected)
  set(file "${unfit}/${damaged}")
  file(COPY_FILE "${file}" "${OUT}/kept")
  if(name STREQUAL "skeleton_missing")
    file(REMOVE "${file}")
  elseif(name STREQUAL "skeleton_cut_in_two")
    file(SIZE "${file}" size)
    math(EXPR half "${size} / 2")
    execute_process(COMMAND truncate -s ${half} "${file}" RESULT_VARIABLE truncated)
    if(NOT truncated EQUAL 0)
      message(FATAL_ERROR "could not cut ${file} in two")
    endif()
  elseif(name STREQUAL "skeleton_without_bones")
    decipher("${file}" skeleton)
    string(JSON skeleton SET "${skeleton}" bones "[]")
    encipher("${skeleton}" "${file}")
  elseif(name STREQUAL "atlas_garbage")
    # Text without a colon reads as a page name, and a page without regions.
    file(WRITE "${file}" "garbage, not an atlas\n")
  elseif(name STREQUAL "starting_style_removed")
    decipher("${file}" books)
    string(JSON books REMOVE "${books}" whole_book_0001)
    encipher("${books}" "${file}")
  elseif(name STREQUAL "styles_without_skills")
    # Every style's own skills and basic skills gone: no fighter can walk up to another or strike.
    decipher("${file}" books)
    string(JSON count LENGTH "${books}")
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON book MEMBER "${books}" ${index})
      string(JSON books SET "${books}" ${book} skillIdArray "[]")
      string(JSON books SET "${books}" ${book} basicSkillIdArray "[]")
    endforeach()
    encipher("${books}" "${file}")
  elseif(name STREQUAL "skill_type_as_text")
    string(JSON wrong SET "${skills}" ${first_skill} type "\"1\"")
    encipher("${wrong}" "${file}")
  else()
    decipher("${file}" levels)
    string(JSON soldiers LENGTH "${levels}" mapLevel_0001 soldierConfigJson)
    set(unknown 0)
    if(name STREQUAL "only_unknown_roles")
      math(EXPR unknown "${soldiers} - 1")
    endif()
    foreach(index RANGE ${unknown})
      string(JSON levels SET "${levels}" mapLevel_0001 soldierConfigJson ${index} roleId "\"role_nobody_${index}\"")
    endforeach()
    encipher("${levels}" "${file}")
  endif()
  # Level 1 ends by its 2392nd frame on the sample set with this seed.
  set(status 1)
  if(expected STREQUAL "plays")
    set(status 0)
  endif()
  host_run(unfit_${name} ${status} --res "${unfit}" --writable "${OUT}/unfit_${name}-writable" --level mapLevel_0001
    --seed 1 --auto --frames 4800)
  if(expected STREQUAL "plays")
    expect_text(unfit_${name} "result: " "${printed}")
    expect_no_text(unfit_${name} "cannot find \"\"" "${printed}")
  else()
    expect_text(unfit_${name} "the resource folder ${unfit} holds no game: no battle can be fought with ${expected}"
      "${complaint}")
    expect_no_text(unfit_${name} "frame 1:" "${printed}")
  endif()
  file(RENAME "${OUT}/kept" "${file}")
endforeach()
