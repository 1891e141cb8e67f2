# A level replayed: the scenario runs twice with one seed and must trace the same state digests
# (objects' placement, bodies' velocities, game state, stored keys) every second of play and at its
# end; then once at another frame time, where its checks must pass again and the stored keys (the
# win or the loss, the stars, the coins) must come out the same. A level whose controls step per
# frame (the runner, the joystick riders) plays differently at another frame rate by design and
# leaves OTHER_FRAME_TIME out: it is only replayed.
# cmake -DRUNNER=<seachase-headless> -DSCRIPT=<scenario> -DEND=<end_state.txt> [-DOTHER_FRAME_TIME=<s>]
#       -P determinism.cmake
set(seed 424242)

# run(<frame time> <output variable>): the scenario, then the end state's keys and digest.
function(run frame_time out)
  execute_process(
    COMMAND ${RUNNER} --quiet --seed ${seed} --frame-time ${frame_time} --hash-every 60
            --script ${SCRIPT} --script ${END}
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${SCRIPT} at a frame time of ${frame_time} s failed:\n${output}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

# lines(<output> <regex> <variable>): the output's lines that match.
function(lines output regex out)
  string(REPLACE "\n" ";" all "${output}")
  list(FILTER all INCLUDE REGEX "${regex}")
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

run(0.0166666667 first)
run(0.0166666667 second)
lines("${first}" "^hash" first_hashes)
lines("${second}" "^hash" second_hashes)
list(LENGTH first_hashes count)
if(count LESS 2)
  message(FATAL_ERROR "${SCRIPT} printed no trace of digests:\n${first}")
endif()
if(NOT first_hashes STREQUAL second_hashes)
  foreach(a b IN ZIP_LISTS first_hashes second_hashes)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${SCRIPT}: the same seed went two ways:\n  first:  ${a}\n  second: ${b}")
    endif()
  endforeach()
endif()

if(DEFINED OTHER_FRAME_TIME)
  run(${OTHER_FRAME_TIME} other)
  lines("${first}" "^key " first_keys)
  lines("${other}" "^key " other_keys)
  if(NOT first_keys STREQUAL other_keys)
    string(REPLACE ";" "\n  " a "${first_keys}")
    string(REPLACE ";" "\n  " b "${other_keys}")
    message(FATAL_ERROR "${SCRIPT}: the stored keys differ at a frame time of ${OTHER_FRAME_TIME} s:\n"
                        "at 1/60 s:\n  ${a}\nat ${OTHER_FRAME_TIME} s:\n  ${b}")
  endif()
endif()
list(GET first_hashes -1 last)
message(STATUS "${SCRIPT}: ${count} digests agree, ending ${last}")
