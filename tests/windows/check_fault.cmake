# Runs a changed copy of a program under wine on one of the program's golden
# cases, through run_case.cmake as the Windows lane runs the program itself,
# and passes only where the runner fails the case because standard STREAM
# differs, and for nothing else: the other stream and the exit status must
# still be the case's, so that the failure is the change's and not wine's.
#
#   cmake -DRUNNER=<run_case.cmake> -DSTREAM=<out|err> -DPROGRAM=<exe>
#         -DIN=<file> -DOUT=<file> -DERR=<file> -DCODE=<file>
#         -DWINE=<wine64> -DTIMEOUT=<seconds> -DACTUAL=<prefix>
#         -P check_fault.cmake
execute_process(COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${PROGRAM}" "-DIN=${IN}" "-DOUT=${OUT}"
                        "-DERR=${ERR}" "-DCODE=${CODE}" "-DACTUAL=${ACTUAL}"
                        "-DTIMEOUT=${TIMEOUT}" "-DLAUNCHER=${WINE}" -DNORMALIZE_CRLF=ON
                        -P "${RUNNER}"
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
set(other err)
if(STREAM STREQUAL "err")
    set(other out)
endif()
string(FIND "${said}" "standard ${STREAM} differs" named)
string(FIND "${said}" "standard ${other} differs" other_named)
string(FIND "${said}" "exit status:" status_named)
if(status EQUAL 0)
    message(FATAL_ERROR "the changed program passed the case: the lane cannot see the change")
elseif(named EQUAL -1 OR NOT other_named EQUAL -1 OR NOT status_named EQUAL -1)
    message(FATAL_ERROR "the case must fail for standard ${STREAM} alone; the runner said:\n"
                        "${said}")
endif()
