# One battle level of the sample set played from the host's entry, as a new player meets it,
# to a result, and then back to the hub: the host must print the result within ten minutes of
# battle and reach the hub after it.
#   -DHOST=<inkfist_host> -DOUT=<folder> -DLEVEL=<id> -DOPTIONS=<host options, ;-separated>
#   -DEXPECT=<lines the printout must hold before the result, in order, ;-separated>
if(NOT HOST OR NOT OUT OR NOT LEVEL)
  message(FATAL_ERROR "PlayLevelRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder> -DLEVEL=<id>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(log "${OUT}/${LEVEL}.log")

# Ten minutes of battle after an entry of at most a minute (a pick runs out after 30 s), and
# half a minute for the views that follow the result.
set(battle_limit_seconds 600)
execute_process(COMMAND "${HOST}" --writable "${OUT}/writable" --level ${LEVEL} --back-to-hub
    --frames 41400 ${OPTIONS}
  OUTPUT_VARIABLE printed ERROR_VARIABLE printed RESULT_VARIABLE status)
file(WRITE "${log}" "${printed}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LEVEL}: the host exited with ${status}; its printout is in ${log}")
endif()
string(REGEX MATCH "result: (won|lost) after ([0-9.]+) s of battle" result "${printed}")
if(NOT result)
  message(FATAL_ERROR "${LEVEL}: no result within the run; its printout is in ${log}")
endif()
set(outcome "${CMAKE_MATCH_1}")
set(rest "${printed}")
foreach(line IN LISTS EXPECT)
  string(FIND "${rest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${LEVEL}: the host did not print \"${line}\" in its place; its printout is in ${log}")
  endif()
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
set(seconds "${CMAKE_MATCH_2}")
if(seconds GREATER ${battle_limit_seconds})
  message(FATAL_ERROR "${LEVEL}: the result came after ${seconds} s of battle; its printout is in ${log}")
endif()
string(FIND "${printed}" "${result}" result_at)
string(SUBSTRING "${printed}" ${result_at} -1 after_result)
string(FIND "${after_result}" "back on the hub" hub_at)
if(hub_at EQUAL -1)
  message(FATAL_ERROR "${LEVEL}: ${outcome}, but the hub was not reached after it; its printout is in ${log}")
endif()
message(STATUS "${LEVEL}: ${outcome} after ${seconds} s of battle, then back on the hub")
