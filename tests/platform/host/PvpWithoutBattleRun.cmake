# A PvP level whose server answers bring no fight fails the run: the challenge answered with
# something that is no opponent record, a challenge with no answer, and a ranking list that
# opens no PvP map each end the host with status 1 and a message saying how far the level got;
# so does a run that challenges no one.
#   -DHOST=<inkfist_host> -DOUT=<folder> -DANSWERS=<the sample server answers file>
if(NOT HOST OR NOT OUT OR NOT ANSWERS)
  message(FATAL_ERROR "PvpWithoutBattleRun.cmake needs -DHOST=<inkfist_host> -DOUT=<folder> -DANSWERS=<file>")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
include("${CMAKE_CURRENT_LIST_DIR}/HostRunChecks.cmake")

file(READ "${ANSWERS}" sample)
string(JSON answers_no_opponent SET "${sample}" pvpRankBegin "{\"code\": 0, \"msg\": \"no such player\"}")
string(JSON answers_no_answer REMOVE "${sample}" pvpRankBegin)
string(JSON answers_unusable_ranking SET "${sample}" rankingList "{\"code\": 0}")
set(answers_no_challenge "${sample}")

set(challenge_unanswered "the challenge of rival was not answered with an opponent record")
set(cases
  "no_opponent|${challenge_unanswered}"
  "no_answer|${challenge_unanswered}"
  "unusable_ranking|the server's ranking list opened no PvP map"
  "no_challenge|no opponent on the PvP map was challenged")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 why)
  file(WRITE "${OUT}/${name}.json" "${answers_${name}}")
  # On the sample answers, the same taps start the battle on frame 387.
  set(taps --tap 200:rival --tap 260:okbtn)
  if(name STREQUAL no_challenge)
    set(taps "")
  endif()
  host_run(${name} 1 --writable "${OUT}/${name}-writable" --level pkLevel_0001 --server-answers "${OUT}/${name}.json"
    --coins 1000 --seed 1 --auto ${taps} --frames 400)
  expect_text(${name} "inkfist_host: the level failed: the PvP level pkLevel_0001 fought no battle: ${why}"
    "${complaint}")
  expect_no_text(${name} "battle: level" "${printed}")
endforeach()
