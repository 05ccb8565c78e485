# Runs a module the in-page compiler made on a case's input, through the
# project's WASI host, and holds the points where its output left the
# program to the case's .flush file: a write of the program must end at
# each mark of the file, whatever its cause, and at no other place but the
# end of the output, which the end of the program flushes and the file does
# not mark. Several marks at one place are one flush there, and a mark
# before any output none.
#
#   cmake -DRUNNER=<node;run.mjs> -DPROGRAM=<module.wasm> [-DIN=<file>]
#         -DFLUSH=<file> -DACTUAL=<prefix> -P check_flushes.cmake
#
# What the program wrote, marked where each write ended, is left in
# <prefix>.flushes.
foreach(variable RUNNER PROGRAM FLUSH ACTUAL)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "check_flushes.cmake needs -D${variable}=...")
    endif()
endforeach()
get_filename_component(folder "${ACTUAL}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
set(input /dev/null)
if(IN)
    set(input "${IN}")
endif()
execute_process(COMMAND ${RUNNER} --flushes "${ACTUAL}.flushes" "${PROGRAM}"
    INPUT_FILE "${input}" OUTPUT_QUIET ERROR_QUIET RESULT_VARIABLE code TIMEOUT 30)
if(NOT EXISTS "${ACTUAL}.flushes")
    message(FATAL_ERROR "${PROGRAM} did not run (${code})")
endif()
file(READ "${ACTUAL}.flushes" actual)
file(READ "${FLUSH}" expected)
string(REGEX REPLACE "<flush:[a-z]+>" "<flush>" expected "${expected}")
string(REGEX REPLACE "(<flush>)+" "<flush>" expected "${expected}")
string(REGEX REPLACE "^<flush>" "" expected "${expected}")
string(REGEX REPLACE "<flush>$" "" expected "${expected}")
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "the output left the program at other points than ${FLUSH} marks:\n"
                        "marked by the file:\n${expected}\n"
                        "where its writes ended (${ACTUAL}.flushes):\n${actual}")
endif()
