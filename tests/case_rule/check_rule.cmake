# Reads one folder of tests/case_rule/ with the rule of what a golden case is
# (cmake/Cases.cmake), as the configure step reads tests/golden/, and checks
# what the rule makes of it: the cases it finds, or a refusal naming the file
# that breaks it.
#
#   cmake -DFOLDER=<folder> -DCASES=<case,...> -P check_rule.cmake
#   cmake -DFOLDER=<folder> -DREFUSES=<file> -P check_rule.cmake
cmake_minimum_required(VERSION 3.25)  # the policies of the build, IN_LIST among them
if(READ)
    # The inner run: what the configure step does with the folder.
    set(GOLDEN_DIR "${CMAKE_CURRENT_LIST_DIR}")
    include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Cases.cmake)
    read_golden_folder("${FOLDER}" cases)
    message(STATUS "cases: ${cases}")
    return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DREAD=1 "-DFOLDER=${FOLDER}"
                        -P "${CMAKE_CURRENT_LIST_FILE}"
                OUTPUT_VARIABLE found ERROR_VARIABLE complaint RESULT_VARIABLE status)
if(REFUSES)
    string(FIND "${complaint}" "/${FOLDER}/${REFUSES}" named)
    if(status EQUAL 0 OR named EQUAL -1)
        message(FATAL_ERROR "the rule must refuse ${FOLDER}/, naming ${REFUSES}; it said:\n"
                            "${found}${complaint}")
    endif()
else()
    string(REPLACE "," ";" CASES "${CASES}")
    if(NOT status EQUAL 0 OR NOT found STREQUAL "-- cases: ${CASES}\n")
        message(FATAL_ERROR "the rule must find the cases ${CASES} in ${FOLDER}/; it said:\n"
                            "${found}${complaint}")
    endif()
endif()
