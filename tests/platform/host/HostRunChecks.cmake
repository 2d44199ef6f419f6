# What the host's scripted runs share: a run of the host (HOST) whose exit status is checked
# and whose output is kept in ${OUT}/<name>.log, and checks of what it printed. After
# host_run, `printed` holds its standard output and `complaint` its standard error. A list in
# HOST_PREFIX, when set, runs the host through that command.
function(host_run name expected_status)
  execute_process(COMMAND ${HOST_PREFIX} "${HOST}" ${ARGN}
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
