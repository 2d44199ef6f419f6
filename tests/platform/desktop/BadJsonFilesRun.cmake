# Every bad JSON file the host is given, through --settings and through --server-answers:
# each ends the host with status 2 and a message naming the file and the reason, before a
# frame runs; none ends it with an exception, and none that is not a regular file (a FIFO
# nothing writes to) holds it waiting.
if(NOT HOST OR NOT OUT)
  message(FATAL_ERROR "BadJsonFilesRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/folder.json")

string(REPEAT "[" 999 nested_999)
string(REPEAT "[" 1000 nested_1000)
string(REPEAT "[" 100000 nested_100000)
file(WRITE "${OUT}/nested-999.json" "${nested_999}")
file(WRITE "${OUT}/nested-1000.json" "${nested_1000}")
file(WRITE "${OUT}/nested-100000.json" "${nested_100000}")
file(WRITE "${OUT}/empty.json" "")
file(WRITE "${OUT}/list.json" "[1, 2]")
file(WRITE "${OUT}/broken.json" "{\"rankingList\": ")
# Each begins with an object a lenient reader would take: the file is read strictly.
file(WRITE "${OUT}/two-objects.json" "{\"isCN\": true} {\"isCN\": false}")
file(WRITE "${OUT}/trailing-comma.json" "{\"isCN\": true,}")
file(WRITE "${OUT}/duplicate-key.json" "{\"isCN\": true, \"isCN\": false}")
# 17 MB of nothing, refused by its size: a sparse file, so the test writes next to nothing.
file(WRITE "${OUT}/huge.json" "{")
execute_process(COMMAND truncate -s 17M "${OUT}/huge.json" RESULT_VARIABLE truncated)
if(NOT truncated EQUAL 0)
  message(FATAL_ERROR "could not make ${OUT}/huge.json 17 MB")
endif()
execute_process(COMMAND mkfifo "${OUT}/fifo.json" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not make the FIFO ${OUT}/fifo.json")
endif()
file(CREATE_LINK /dev/zero "${OUT}/zeros.json" SYMBOLIC)

set(cases
  "nested-999.json|is not a JSON object: it is not JSON"
  "nested-1000.json|is not a JSON object: it nests 1000 levels deep or more"
  "nested-100000.json|is not a JSON object: it nests 1000 levels deep or more"
  "empty.json|is empty"
  "list.json|is not a JSON object: it holds an array"
  "broken.json|is not a JSON object: it is not JSON"
  "two-objects.json|is not a JSON object: it is not JSON (Line 1, Column 16 Extra non-whitespace"
  "trailing-comma.json|is not a JSON object: it is not JSON ("
  "duplicate-key.json|is not a JSON object: it is not JSON (Line 1, Column 16 Duplicate key: 'isCN')"
  "huge.json|is too big (17825792 bytes"
  "folder.json|is a folder, not a file"
  "fifo.json|is a FIFO, not a regular file"
  "zeros.json|is a device, not a regular file"
  "none.json|cannot be read (No such file or directory)")
set(options "--settings|the settings file" "--server-answers|the server answers file")

foreach(option_entry IN LISTS options)
  string(REPLACE "|" ";" option_parts "${option_entry}")
  list(GET option_parts 0 option)
  list(GET option_parts 1 what)
  foreach(entry IN LISTS cases)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} name)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${entry}" ${after} -1 reason)
    # The time limit is a guard, not a measure: a host held in the FIFO's open is ended.
    execute_process(COMMAND "${HOST}" --frames 1 --writable "${OUT}/writable" ${option} "${OUT}/${name}"
      OUTPUT_VARIABLE printed ERROR_VARIABLE complaint RESULT_VARIABLE status TIMEOUT 30)
    set(expected "inkfist_host: ${what} ${OUT}/${name} ${reason}")
    string(FIND "${complaint}" "${expected}" at)
    if(NOT status STREQUAL "2" OR at EQUAL -1)
      message(FATAL_ERROR "${option} ${name}: exit ${status}, not 2 with \"${expected}\"; stderr:\n${complaint}")
    endif()
    string(FIND "${printed}" "frame 1:" ran)
    if(NOT ran EQUAL -1)
      message(FATAL_ERROR "${option} ${name}: the host ran a frame")
    endif()
  endforeach()
endforeach()
