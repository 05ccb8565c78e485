# The exercises as part of the build (BUILD_EXERCISES): each exercise of a
# program's exercises.md is a program of its own, compiled beside the others
# and run on the program's golden cases, so that the pages can show what it
# prints and the test exercise.<program> can check its answer.

include(${CMAKE_CURRENT_LIST_DIR}/Python.cmake)

# add_exercises(<program>...)
#
# For each exercise <n> (from 1) of each program's exercises.md, in
# exercises/<program>/<n>/ in the build folder:
# - main.cpp: the program's main.cpp with the exercise's change made, written
#   by lib/python/exercises.py, which stops the build, naming the exercise,
#   where the change's ```replace lines do not occur exactly once;
# - <program>: it compiled by the target exercise_<program>_<n> with the
#   program's own flags and warnings, warnings as errors, so that a learner's
#   change builds clean; its includes find the program's own headers;
# - runs/: what it printed on each golden case that runs without an
#   address-space limit (tests/exercises/run_cases.py; exercises.py's
#   run_folder() names this folder for its readers).
# The target `exercises` builds them all and runs them. The test
# exercise.<program> (label exercise) checks each answer on them.
function(add_exercises)
    find_python_importing(EXERCISES_PYTHON MODULES markdown_it)
    if(NOT EXERCISES_PYTHON)
        message(FATAL_ERROR "BUILD_EXERCISES reads the exercises with Python 3 and markdown-it-py, "
                            "from the Debian packages python3 and python3-markdown-it:\n"
                            "    apt-get install python3 python3-markdown-it")
    endif()
    set(reader ${LIB_PYTHON_DIR}/exercises.py)
    set(readers ${reader} ${LIB_PYTHON_DIR}/markdown_text.py ${LIB_PYTHON_DIR}/manifest.py)
    set(run_cases ${PROJECT_SOURCE_DIR}/tests/exercises/run_cases.py)
    set(manifest ${PROJECT_BINARY_DIR}/manifest.tsv)
    set(all_runs "")
    foreach(program IN LISTS ARGN)
        get_target_property(folder ${program} PROGRAM_FOLDER)
        set(text ${PROJECT_SOURCE_DIR}/${folder}/exercises.md)
        if(NOT EXISTS ${text})
            continue()
        endif()
        # A new or changed exercise configures the build again.
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${text})
        execute_process(COMMAND ${EXERCISES_PYTHON} ${reader} count ${text}
                        OUTPUT_VARIABLE count ERROR_VARIABLE refusal RESULT_VARIABLE failed
                        OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(failed)
            message(FATAL_ERROR "${refusal}")
        endif()
        # The inputs of the cases, on which the runs depend.
        golden_cases_with(${program} in keys FILES inputs)
        set(changed "")
        foreach(number RANGE 1 ${count})
            set(dir ${PROJECT_BINARY_DIR}/exercises/${program}/${number})
            set(target exercise_${program}_${number})
            add_custom_command(OUTPUT ${dir}/main.cpp
                COMMAND ${EXERCISES_PYTHON} ${reader} apply ${text} ${number}
                        ${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${dir}/main.cpp
                DEPENDS ${text} ${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${readers}
                COMMENT "Making exercise ${number} of ${program}"
                VERBATIM)
            add_executable(${target} ${dir}/main.cpp)
            target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/${folder})
            target_link_libraries(${target} PRIVATE warnings)
            set_target_properties(${target} PROPERTIES OUTPUT_NAME ${program}
                RUNTIME_OUTPUT_DIRECTORY ${dir} COMPILE_WARNING_AS_ERROR ON)
            add_custom_command(OUTPUT ${dir}/runs/ran
                COMMAND ${EXERCISES_PYTHON} ${run_cases} ${manifest} ${program}
                        $<TARGET_FILE:${target}> ${dir}/runs
                DEPENDS ${target} ${run_cases} ${readers} ${manifest} ${inputs}
                COMMENT "Running exercise ${number} of ${program} on its cases"
                VERBATIM)
            list(APPEND all_runs ${dir}/runs/ran)
            list(APPEND changed $<TARGET_FILE:${target}>)
        endforeach()
        if(BUILD_TESTING)
            add_test(NAME exercise.${program}
                     COMMAND ${EXERCISES_PYTHON}
                             ${PROJECT_SOURCE_DIR}/tests/exercises/check_exercise.py
                             ${manifest} ${program} $<TARGET_FILE:${program}> ${text} ${changed})
            set_tests_properties(exercise.${program} PROPERTIES LABELS exercise TIMEOUT 120)
        endif()
    endforeach()
    add_custom_target(exercises ALL DEPENDS ${all_runs} ${ARGN})
    set_property(GLOBAL PROPERTY EXERCISE_RUNS ${all_runs})
endfunction()
