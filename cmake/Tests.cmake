# The helpers that tests/CMakeLists.txt declares its tests with. A test's
# first word is its kind, which is also its label: golden, valgrind, unit,
# flush, pty, tour, fuzz, fuzz-campaign, and on their own builds site,
# browser and library. A test of one program holds `.<program>.` in its name.

include(GoogleTest)

# find_googletest()
#
# Makes GoogleTest's targets GTest::gtest and GTest::gtest_main available, or
# stops the configure step naming the Debian package. Debian's libgtest-dev
# is built for libstdc++: with another STANDARD_LIBRARY, GoogleTest is built
# here from the sources Debian ships (package googletest), with that library.
function(find_googletest)
    if(NOT STANDARD_LIBRARY)
        find_package(GTest)
        if(NOT GTest_FOUND)
            message(FATAL_ERROR
                "The tests need GoogleTest, from the Debian package libgtest-dev:\n"
                "    apt-get install libgtest-dev\n"
                "The tour runs without it: cmake --workflow --preset tour")
        endif()
        return()
    endif()
    find_path(GOOGLETEST_SOURCES CMakeLists.txt PATHS /usr/src/googletest NO_DEFAULT_PATH)
    if(NOT GOOGLETEST_SOURCES)
        message(FATAL_ERROR "With STANDARD_LIBRARY=${STANDARD_LIBRARY} the tests build GoogleTest "
                            "from its sources, from the Debian package googletest:\n"
                            "    apt-get install googletest")
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${GOOGLETEST_SOURCES} ${CMAKE_CURRENT_BINARY_DIR}/googletest
                     EXCLUDE_FROM_ALL SYSTEM)
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
endfunction()

set(TESTS_DIR "${PROJECT_SOURCE_DIR}/tests")

# How long a program may run in a golden case, and under valgrind, in seconds.
# CTest gives the runner ten seconds more, so that the runner reports a program
# that takes too long itself, with what the program wrote so far.
set(GOLDEN_TIMEOUT_golden 30)
set(GOLDEN_TIMEOUT_valgrind 120)
set(GOLDEN_TIMEOUT_wasm 30)

# The expected files a WebAssembly run takes before the common ones: its own
# (<case>.wasm.out and so on), then libc++'s, the library em++ builds with.
set(WASM_VARIANTS wasm libc++)

# add_golden_cases(<folder> PROGRAMS <program>... [ADDRESS_SPACE <bytes>])
#
# Each <case>.out in tests/golden/<folder> is one case for every program named:
# the program reads <case>.in (nothing when there is none) and must write
# exactly <case>.out to standard output and <case>.err (nothing when there is
# none) to standard error, and exit with the status in <case>.code (0 when
# there is none). The tests are golden.<program>.<case>, and, on builds
# without sanitizers, valgrind.<program>.<case> for the same case under
# valgrind. With ADDRESS_SPACE the program runs with its address space limited
# to that many bytes, so that it runs out of memory; such cases need prlimit
# and do not run under valgrind, where the program would meet valgrind's
# allocator instead of its own. With BUILD_WASM, wasm.<program>.<case> runs
# the program's WebAssembly build under node (see cmake/Wasm.cmake), taking
# the expected files of the variants in WASM_VARIANTS first; a case with
# ADDRESS_SPACE runs there without a limit, as no WebAssembly heap can grant
# what those cases ask for. A case file without its .out, or a folder
# without cases, stops the configure step. The folder counts as claimed (see
# check_golden_folders).
function(add_golden_cases folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ADDRESS_SPACE" "PROGRAMS")
    set(dir "${TESTS_DIR}/golden/${folder}")
    file(GLOB files CONFIGURE_DEPENDS "${dir}/*")
    set(cases "")
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        if(name MATCHES "^([^.]+)\\.(libc\\+\\+|wasm)\\.(out|err|code|flush)$")
            check_library_file("${dir}/${CMAKE_MATCH_1}" ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
            continue()
        endif()
        get_filename_component(case "${file}" NAME_WLE)
        if(NOT EXISTS "${dir}/${case}.out")
            message(FATAL_ERROR "${file} belongs to no case: ${dir}/${case}.out is missing")
        endif()
        if(file MATCHES "\\.out$")
            list(APPEND cases ${case})
        endif()
    endforeach()
    if(NOT cases)
        message(FATAL_ERROR "${dir} holds no case (no .out file)")
    endif()
    set_property(GLOBAL APPEND PROPERTY CLAIMED_GOLDEN_FOLDERS "${folder}")

    set(kinds golden)
    set(limit "")
    if(arg_ADDRESS_SPACE)
        set(limit -DPRLIMIT=${PRLIMIT} -DADDRESS_SPACE=${arg_ADDRESS_SPACE})
        if(NOT PRLIMIT)
            set(kinds "")
        endif()
    elseif(VALGRIND)
        list(APPEND kinds valgrind)
    endif()
    if(BUILD_WASM)
        list(APPEND kinds wasm)
    endif()

    foreach(program IN LISTS arg_PROGRAMS)
        set_property(TARGET ${program} APPEND PROPERTY GOLDEN_FOLDERS "${dir}")
        foreach(kind IN LISTS kinds)
            set(timeout ${GOLDEN_TIMEOUT_${kind}})
            set(executable $<TARGET_FILE:${program}>)
            set(wrapper ${limit} "-DVARIANTS=${STANDARD_LIBRARY}")
            if(kind STREQUAL "valgrind")
                list(APPEND wrapper -DVALGRIND=${VALGRIND})
            elseif(kind STREQUAL "wasm")
                get_target_property(executable ${program} WASM_SCRIPT)
                # Lists, passed whole: each ; escaped.
                string(REPLACE ";" "\\;" launcher "${WASM_LAUNCHER}")
                string(REPLACE ";" "\\;" variants "${WASM_VARIANTS}")
                set(wrapper "-DLAUNCHER=${launcher}" "-DVARIANTS=${variants}")
            endif()
            foreach(case IN LISTS cases)
                add_test(NAME ${kind}.${program}.${case}
                         COMMAND ${CMAKE_COMMAND} -DPROGRAM=${executable}
                                 "-DCASE=${dir}/${case}" -DTIMEOUT=${timeout} ${wrapper}
                                 "-DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${kind}/${program}/${case}"
                                 -P ${TESTS_DIR}/run_case.cmake)
                math(EXPR ctest_timeout "${timeout} + 10")
                set_tests_properties(${kind}.${program}.${case}
                                     PROPERTIES LABELS ${kind} TIMEOUT ${ctest_timeout})
            endforeach()
        endforeach()
    endforeach()
endfunction()

# check_library_file(<folder>/<case> <library> <out|err|code|flush>)
#
# <case>.<library>.<kind> is what a case gives under that standard library
# where it differs from the common file, which is libstdc++'s: the runner and
# the flush tests take it instead on a build with that library. It must
# belong to a case, and must differ from the common file (an absent .err is
# empty, an absent .code is 0), or it says nothing. <library> wasm is the
# WebAssembly build, which takes libc++'s file first: its own must differ
# from that one where there is one.
function(check_library_file case library kind)
    if(NOT EXISTS "${case}.out")
        message(FATAL_ERROR "${case}.${library}.${kind} belongs to no case: ${case}.out is missing")
    endif()
    set(common "")
    if(kind STREQUAL "code")
        set(common 0)
    endif()
    if(EXISTS "${case}.${kind}")
        file(READ "${case}.${kind}" common)
    endif()
    if(library STREQUAL "wasm" AND EXISTS "${case}.libc++.${kind}")
        file(READ "${case}.libc++.${kind}" common)  # what the wasm file replaces
    endif()
    file(READ "${case}.${library}.${kind}" specific)
    if(kind STREQUAL "code")
        string(STRIP "${common}" common)
        string(STRIP "${specific}" specific)
    endif()
    if(specific STREQUAL common)
        message(FATAL_ERROR "${case}.${library}.${kind} says what the common file says: remove it")
    endif()
endfunction()

# check_golden_folders(<program>...)
#
# Stops the configure step where a folder under tests/golden/ was claimed by no
# add_golden_cases call (a misspelt or forgotten folder would otherwise run
# nothing), or where a program has no golden case at all.
function(check_golden_folders)
    get_property(claimed GLOBAL PROPERTY CLAIMED_GOLDEN_FOLDERS)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${TESTS_DIR}/golden"
         CONFIGURE_DEPENDS "${TESTS_DIR}/golden/*")
    foreach(entry IN LISTS entries)
        if(IS_DIRECTORY "${TESTS_DIR}/golden/${entry}" AND NOT entry IN_LIST claimed)
            message(FATAL_ERROR "tests/golden/${entry}/ belongs to no program: name it in "
                                "tests/CMakeLists.txt, or name the folder after its program")
        endif()
    endforeach()
    foreach(program IN LISTS ARGN)
        get_target_property(folders ${program} GOLDEN_FOLDERS)
        if(NOT folders)
            message(FATAL_ERROR "${program} has no golden cases: add tests/golden/${program}/")
        endif()
    endforeach()
endfunction()

# add_gtest_pch()
#
# Declares gtest_code, what every GoogleTest source is compiled with: the
# project's warnings, GoogleTest, the source root and tests/ as include
# folders, and in Debug builds the debug information that TEST_DEBUG_INFO
# names. Its default, line tables only (-g1), keeps file and line in a
# failing test's backtrace, while GoogleTest's templates no longer fill every
# test object with full debug information; the programs keep theirs in full.
# And declares gtest_pch, which builds nothing but the precompiled header of
# GoogleTest and the standard headers (tests/support/precompiled.hpp) that
# every GoogleTest source reuses, so that none parses GoogleTest again.
# Called from the top folder before the programs are declared: ninja starts
# the steps that are ready in the order they were declared, and every
# GoogleTest source waits for this one, so it is built while the programs
# compile.
function(add_gtest_pch)
    add_library(gtest_code INTERFACE)
    target_link_libraries(gtest_code INTERFACE warnings GTest::gtest)
    target_include_directories(gtest_code INTERFACE ${PROJECT_SOURCE_DIR} ${TESTS_DIR})
    target_compile_options(gtest_code INTERFACE $<$<CONFIG:Debug>:${TEST_DEBUG_INFO}>)
    set(source ${PROJECT_BINARY_DIR}/gtest_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only for its precompiled header.\n")
    add_library(gtest_pch OBJECT ${source})
    target_link_libraries(gtest_pch PRIVATE gtest_code)
    target_precompile_headers(gtest_pch PRIVATE ${TESTS_DIR}/support/precompiled.hpp)
endfunction()

# write_golden_list(<program>...)
#
# Writes golden.tsv into the build folder: one line per program, its name and
# its golden folders (relative to tests/golden/, separated by colons). The
# catalogue reads it.
function(write_golden_list)
    set(lines "")
    foreach(program IN LISTS ARGN)
        get_target_property(folders ${program} GOLDEN_FOLDERS)
        list(TRANSFORM folders REPLACE "^${TESTS_DIR}/golden/" "")
        list(JOIN folders ":" folders)
        string(APPEND lines "${program}\t${folders}\n")
    endforeach()
    file(WRITE "${PROJECT_BINARY_DIR}/golden.tsv" "${lines}")
endfunction()

# add_gtest(<kind> <name> [SOURCE <file>] [NO_PCH])
#
# Builds one GoogleTest binary, <kind>_<name>, from <file>
# (tests/<kind>/<name>_test.cpp unless given) with gtest_code's options (see
# add_gtest_pch); the source reaches the programs' sources from the source
# root and the test helpers from tests/. Its tests are
# <kind>.<name>.<Suite>.<Test>, labelled <kind>. Each binary's own source is
# compiled on its own, with the shared precompiled header unless NO_PCH says
# that the source includes no GoogleTest.
function(add_gtest kind name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_PCH" "SOURCE" "")
    if(NOT arg_SOURCE)
        set(arg_SOURCE ${kind}/${name}_test.cpp)
    endif()
    set(target ${kind}_${name})
    add_executable(${target} ${TESTS_DIR}/${arg_SOURCE})
    target_link_libraries(${target} PRIVATE gtest_code GTest::gtest_main)
    if(NOT arg_NO_PCH)
        target_precompile_headers(${target} REUSE_FROM gtest_pch)
    endif()
    gtest_discover_tests(${target} TEST_PREFIX ${kind}.${name}. NO_PRETTY_VALUES
                         PROPERTIES LABELS ${kind} TIMEOUT 60)
endfunction()

# add_flush_tests(<program>)
#
# Builds the program's flush test from the program's own compiled main.cpp,
# its main renamed program_main by objcopy, so that the test runs exactly the
# code the program runs; flush/flush_test.cpp, compiled once for every
# program; and flush/case_folders.cpp, which names the program's golden
# folders. Every <case>.flush in those folders is the program's standard
# output for <case>.in with <flush> written wherever the program must flush
# it. The tests are flush.<program>.<...>/<case>. A program that writes to
# std::cout must have at least one such case; one that does not must have
# none. Call it after the program's golden cases are declared.
function(add_flush_tests program)
    get_target_property(folders ${program} GOLDEN_FOLDERS)
    get_target_property(output ${program} PROGRAM_OUTPUT)
    set(cases "")
    foreach(dir IN LISTS folders)
        file(GLOB found CONFIGURE_DEPENDS "${dir}/*.flush")
        list(FILTER found EXCLUDE REGEX "/[^/.]+\\.[^/]+\\.flush$")  # a library's own
        list(APPEND cases ${found})
    endforeach()
    if(output STREQUAL "stream" AND NOT cases)
        message(FATAL_ERROR "${program} writes to std::cout but has no <case>.flush in ${folders}")
    elseif(NOT output STREQUAL "stream" AND cases)
        message(FATAL_ERROR "${program} does not write to std::cout, yet has ${cases}")
    endif()
    if(NOT cases)
        return()
    endif()
    if(NOT TARGET flush_points)
        add_library(flush_points OBJECT ${TESTS_DIR}/flush/flush_test.cpp)
        target_link_libraries(flush_points PRIVATE gtest_code)
        target_compile_definitions(flush_points PRIVATE STANDARD_LIBRARY="${STANDARD_LIBRARY}")
        target_precompile_headers(flush_points REUSE_FROM gtest_pch)
    endif()
    set(renamed ${CMAKE_CURRENT_BINARY_DIR}/flush/${program}_main.o)
    add_custom_command(OUTPUT ${renamed}
        COMMAND ${CMAKE_OBJCOPY} --redefine-sym main=program_main
                $<TARGET_OBJECTS:${program}> ${renamed}
        DEPENDS $<TARGET_OBJECTS:${program}>
        COMMENT "Renaming the main of ${program} for its flush test"
        VERBATIM)
    list(JOIN folders ":" folders)
    add_gtest(flush ${program} SOURCE flush/case_folders.cpp NO_PCH)
    target_sources(flush_${program} PRIVATE ${renamed})
    target_link_libraries(flush_${program} PRIVATE flush_points)
    target_compile_definitions(flush_${program} PRIVATE CASE_FOLDERS="${folders}")
endfunction()

# add_missing_tool_test(<label> <tool> <package> <what>)
#
# Stands in for tests that <tool> would run where it is missing: the test
# <label>.<tool>-not-installed names the Debian <package> and reports <what>
# as not run, which CTest counts as skipped; where the test preset sets
# REQUIRE_<TOOL> in the environment (the workflow that exists to run them),
# it fails instead.
function(add_missing_tool_test label tool package what)
    string(TOUPPER "${tool}" variable)
    set(test ${label}.${tool}-not-installed)
    add_test(NAME ${test}
             COMMAND ${CMAKE_COMMAND} "-DTOOL=${tool}" "-DPACKAGE=${package}" "-DWHAT=${what}"
                     -DREQUIRED_BY=REQUIRE_${variable} -P ${TESTS_DIR}/missing_tool.cmake)
    set_tests_properties(${test} PROPERTIES LABELS ${label} SKIP_REGULAR_EXPRESSION "were not run")
endfunction()

# add_fuzz_target(<name> SOURCE <file> SEEDS <golden folder> [PROGRAM <program>])
#
# Builds <file> (from tests/fuzz/) with libFuzzer into the target <name>,
# seeded with the .in files of the golden folder and with
# tests/fuzz/corpus/<name>/, where inputs that once found a fault are kept.
# With PROGRAM the file is built around that program's main.cpp. The test
# fuzz.<name> replays the seeds once; the test fuzz-campaign.<name> fuzzes for
# FUZZ_SECONDS, gathering new inputs in the build folder's fuzz/corpus/<name>/
# and keeping any finding in fuzz/findings/.
function(add_fuzz_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE;SEEDS;PROGRAM" "")
    add_executable(${name} ${TESTS_DIR}/fuzz/${arg_SOURCE})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${TESTS_DIR})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE warnings)
    if(arg_PROGRAM)
        get_target_property(folder ${arg_PROGRAM} PROGRAM_FOLDER)
        target_compile_definitions(${name} PRIVATE PROGRAM_SOURCE="${folder}/main.cpp")
    endif()

    file(GLOB seeds CONFIGURE_DEPENDS "${TESTS_DIR}/golden/${arg_SEEDS}/*.in")
    list(JOIN seeds "," seeds)
    set(inputs -seed_inputs=${seeds})
    if(IS_DIRECTORY ${TESTS_DIR}/fuzz/corpus/${name})
        list(APPEND inputs ${TESTS_DIR}/fuzz/corpus/${name})
    endif()
    add_test(NAME fuzz.${name} COMMAND ${name} -runs=0 ${inputs})
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120)

    set(work ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
    file(MAKE_DIRECTORY ${work}/corpus/${name} ${work}/findings)
    add_test(NAME fuzz-campaign.${name}
             COMMAND ${name} -max_total_time=${FUZZ_SECONDS} -print_final_stats=1
                     -artifact_prefix=${work}/findings/${name}- ${work}/corpus/${name} ${inputs})
    math(EXPR timeout "${FUZZ_SECONDS} + 120")
    set_tests_properties(fuzz-campaign.${name} PROPERTIES LABELS fuzz-campaign TIMEOUT ${timeout})
endfunction()
