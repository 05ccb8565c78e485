# Runs every program in turn, each under a heading, and shows its output as it
# is. A program whose output does not end with a line feed gets one from the
# tour, so the next heading starts on a line of its own.
#
#   cmake -DPROGRAMS=<list file> -P tour.cmake

set(scratch "${CMAKE_CURRENT_BINARY_DIR}/tour-output.txt")

file(STRINGS "${PROGRAMS}" lines)
foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 2 executable)
    list(GET fields 3 input)
    if(input STREQUAL "-")
        set(input /dev/null)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==== ${name}")
    else()
        file(READ "${input}" typed)
        string(REGEX REPLACE "[ \n]+" " " typed "${typed}")
        string(STRIP "${typed}" typed)
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "==== ${name}, typing: ${typed}")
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
endforeach()
file(REMOVE "${scratch}")
