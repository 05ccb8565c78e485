# Runs every program in turn, each under a heading, and shows its output as it
# is. A program whose output does not end with a line feed gets one from the
# tour, so the next heading starts on a line of its own.
#
#   cmake -DPROGRAMS=<list file> -P tour.cmake

include("${PROGRAMS}")
set(scratch "${CMAKE_CURRENT_BINARY_DIR}/tour-output.txt")

while(TOUR_PROGRAMS)
    list(POP_FRONT TOUR_PROGRAMS name executable input)
    if(input)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==== ${name} < ${input}")
    else()
        set(input /dev/null)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==== ${name}")
    endif()
    execute_process(COMMAND "${executable}" INPUT_FILE "${input}" OUTPUT_FILE "${scratch}"
                    RESULT_VARIABLE code)
    execute_process(COMMAND ${CMAKE_COMMAND} -E cat "${scratch}")
    file(READ "${scratch}" output)
    if(NOT output STREQUAL "" AND NOT output MATCHES "\n$")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
    endif()
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${name} exited with ${code}")
    endif()
endwhile()
file(REMOVE "${scratch}")
