if(RUN_CLANG_TIDY)
    find_program(CLANG_TIDY_PROGRAM clang-tidy)
    if(NOT CLANG_TIDY_PROGRAM)
        message(FATAL_ERROR "RUN_CLANG_TIDY needs clang-tidy, from the Debian package clang-tidy:\n"
                            "    apt-get install clang-tidy")
    endif()
endif()

# add_program(<folder> OUTPUT <stream|printf|none> [TOUR_INPUT <file>])
#
# Declares one program: <folder>/main.cpp builds into an executable named after
# the folder's last component (grades/grades_raw gives grades_raw), with the
# project's warnings, checked by clang-tidy when RUN_CLANG_TIDY is on.
# `cmake --install` puts it into bin/. OUTPUT says how the program writes:
# through std::cout, through printf and puts, or not at all; the flush tests,
# the tour and the benchmarks go by it. The tour types the lines of <file> (a
# path from the source root) at the program's prompts when given.
function(add_program folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;TOUR_INPUT" "")
    if(NOT arg_OUTPUT MATCHES "^(stream|printf|none)$")
        message(FATAL_ERROR "add_program(${folder}): OUTPUT must be stream, printf or none")
    endif()
    get_filename_component(name "${folder}" NAME)
    add_executable(${name} ${folder}/main.cpp)
    # The folder from the source root, as the tests and the catalogue name it.
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    target_link_libraries(${name} PRIVATE warnings)
    if(RUN_CLANG_TIDY)
        set_property(TARGET ${name} PROPERTY CXX_CLANG_TIDY "${CLANG_TIDY_PROGRAM}" --quiet)
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION bin)

    set(input "-")
    if(arg_TOUR_INPUT)
        set(input "${PROJECT_SOURCE_DIR}/${arg_TOUR_INPUT}")
    endif()
    set_target_properties(${name} PROPERTIES
        PROGRAM_FOLDER "${folder}" PROGRAM_OUTPUT "${arg_OUTPUT}" TOUR_INPUT "${input}")
    set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})
endfunction()

# write_program_list()
#
# Writes programs.tsv into the build folder: one line per program declared so
# far, in the order of declaration, with four tab-separated fields: the name,
# the OUTPUT style, the executable, and the tour's input file (- for none).
# The tour and the benchmarks read it.
function(write_program_list)
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    set(lines "")
    foreach(name IN LISTS programs)
        get_target_property(output ${name} PROGRAM_OUTPUT)
        get_target_property(input ${name} TOUR_INPUT)
        get_target_property(folder ${name} PROGRAM_FOLDER)
        string(APPEND lines "${name}\t${output}\t$<TARGET_FILE:${name}>\t${input}\t${folder}\n")
    endforeach()
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/programs.tsv" CONTENT "${lines}")
endfunction()

# add_tour()
#
# Adds the target `tour`, which builds every program declared so far and runs
# them in turn, in the order of their declaration, each under a heading, in a
# pseudo-terminal (tools/tour.cpp).
function(add_tour)
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    add_executable(tour_driver ${PROJECT_SOURCE_DIR}/tools/tour.cpp)
    target_link_libraries(tour_driver PRIVATE warnings util)
    add_custom_target(tour
        COMMAND tour_driver ${PROJECT_BINARY_DIR}/programs.tsv
        COMMENT "The tour of the programs"
        USES_TERMINAL
        VERBATIM)
    add_dependencies(tour ${programs})
endfunction()
