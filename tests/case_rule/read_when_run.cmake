# Runs one case twice through the tests' runner (tests/run_case.cmake) with
# the same command line, its files edited between the runs, as a learner
# edits a case in a build folder and runs its test again without building:
# the runner must judge each run by the files as they are then.
#
#   cmake -DWORK=<empty folder> -P read_when_run.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A case of a program that writes nothing and exits with 0: true.
find_program(TRUE_PROGRAM true REQUIRED)
set(case "${WORK}/run")
file(WRITE "${case}.out" "")
file(WRITE "${case}.err" "")
file(WRITE "${case}.code" "0\n")

# run_case(<whether it must pass> <what the runner must say>)
function(run_case must_pass said)
    execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${TRUE_PROGRAM} "-DOUT=${case}.out" "-DERR=${case}.err" "-DCODE=${case}.code"
                            -DTIMEOUT=30 "-DACTUAL=${WORK}/actual"
                            -P "${CMAKE_CURRENT_LIST_DIR}/../run_case.cmake"
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(FIND "${output}" "${said}" found)
    if(must_pass AND NOT status EQUAL 0)
        message(FATAL_ERROR "the case must pass as its files now stand; the runner said:\n"
                            "${output}")
    elseif(NOT must_pass AND (status EQUAL 0 OR found EQUAL -1))
        message(FATAL_ERROR "the case must fail, saying \"${said}\"; the runner said:\n"
                            "${output}")
    endif()
endfunction()

run_case(TRUE "")
file(WRITE "${case}.code" "7\n")
run_case(FALSE "exit status: expected 7, actual 0")
file(WRITE "${case}.code" "0\n")
file(WRITE "${case}.out" "Ala\n")
run_case(FALSE "standard out differs")
