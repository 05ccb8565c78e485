# Gives the tour a list it must refuse, and checks that it fails with status 1
# and says why.
#
#   cmake -DDRIVER=<tour_driver> -DCASE=<folder>/<refusal> [-DMESSAGE=<file>]
#         -P check_refusal.cmake
#
# CASE.tsv is the list (it may be missing on purpose); MESSAGE, CASE.message
# unless given, holds the text the driver's complaint on standard error must
# contain.
if(NOT DEFINED MESSAGE)
    set(MESSAGE "${CASE}.message")
endif()
file(READ "${MESSAGE}" expected)
string(STRIP "${expected}" expected)
execute_process(COMMAND "${DRIVER}" "${CASE}.tsv"
                OUTPUT_VARIABLE shown ERROR_VARIABLE complaint RESULT_VARIABLE status
                TIMEOUT 20)
string(FIND "${complaint}" "${expected}" at)
if(NOT status EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "expected status 1 and a complaint containing \"${expected}\";\n"
                        "got status ${status} and the complaint:\n${complaint}\n"
                        "and the output:\n${shown}")
endif()
