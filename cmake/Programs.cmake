# add_program(<folder> [TOUR_INPUT <file>])
#
# Declares one program: <folder>/main.cpp builds into an executable named after
# the folder's last component (grades/grades_raw gives grades_raw), with the
# project's warnings. `cmake --install` puts it into bin/, and the tour runs it,
# feeding it <file> (a path from the source root) on standard input when given.
function(add_program folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TOUR_INPUT" "")
    get_filename_component(name "${folder}" NAME)
    add_executable(${name} ${folder}/main.cpp)
    target_link_libraries(${name} PRIVATE warnings)
    install(TARGETS ${name} RUNTIME DESTINATION bin)

    set(input "-")
    if(arg_TOUR_INPUT)
        set(input "${PROJECT_SOURCE_DIR}/${arg_TOUR_INPUT}")
    endif()
    set_property(TARGET ${name} PROPERTY TOUR_INPUT "${input}")
    set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})
endfunction()

# add_tour()
#
# Adds the target `tour`, which builds every program declared so far and runs
# them in turn, in the order of their declaration, each under a heading.
function(add_tour)
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    set(lines "")
    foreach(name IN LISTS programs)
        get_property(input TARGET ${name} PROPERTY TOUR_INPUT)
        string(APPEND lines "    [==[${name}]==] [==[$<TARGET_FILE:${name}>]==] [==[${input}]==]\n")
    endforeach()
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/tour-programs.cmake"
        CONTENT "# Each program as three items: name, executable, standard input (- for none).\nset(TOUR_PROGRAMS\n${lines})\n")
    add_custom_target(tour
        COMMAND ${CMAKE_COMMAND} -DPROGRAMS=${PROJECT_BINARY_DIR}/tour-programs.cmake
                -P ${PROJECT_SOURCE_DIR}/cmake/tour.cmake
        USES_TERMINAL
        VERBATIM)
    add_dependencies(tour ${programs})
endfunction()

# add_tidy()
#
# Adds the target `tidy`, which runs clang-tidy with the project's .clang-tidy
# over every program's source, and through them over the statistics header.
function(add_tidy)
    find_program(CLANG_TIDY clang-tidy)
    if(NOT CLANG_TIDY)
        return()
    endif()
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    set(sources "")
    foreach(name IN LISTS programs)
        get_property(source TARGET ${name} PROPERTY SOURCES)
        get_property(folder TARGET ${name} PROPERTY SOURCE_DIR)
        list(APPEND sources "${folder}/${source}")
    endforeach()
    add_custom_target(tidy
        COMMAND ${CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet ${sources}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        VERBATIM)
endfunction()
