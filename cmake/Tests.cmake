# The helpers that tests/CMakeLists.txt declares its tests with. A test's
# first word is its kind, which is also its label (`ctest --print-labels`
# lists them); a test of one program holds `.<program>.` in its name.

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
set(GOLDEN_TIMEOUT_windows 30)
set(GOLDEN_TIMEOUT_inpage 30)

# add_golden_tests(<program>)
#
# Adds golden.<program>.<case> for each golden case of the program (see
# add_program): the program reads the case's input (nothing when there is
# none) and must write exactly its .out to standard output and its .err
# to standard error, and exit with its status, as golden_case gives them for
# this build. On builds without sanitizers, valgrind.<program>.<case>
# runs the same case under valgrind. A case with an address-space limit needs
# prlimit (where it is missing, add_missing_tool_test stands in) and does not
# run under valgrind, where the program would meet valgrind's allocator
# instead of its own; on sanitizer builds, whose shadow memory the limit
# breaks, it is registered as not run, saying so. With BUILD_WASM,
# wasm.<program>.<case> runs the program's WebAssembly build under node (see
# cmake/Wasm.cmake) with the files that apply there (WASM_VARIANTS), and
# without an address-space limit: no WebAssembly heap can grant what those
# cases ask for. With BUILD_WINDOWS, windows.<program>.<case> runs the
# program's .exe under wine (see cmake/Windows.cmake) with the files that
# apply there (WINDOWS_VARIANTS), each CR LF it writes read as LF
# (NORMALIZE_CRLF of run_case.cmake), in the wine prefix that the test
# windows.prefix makes first; a low-memory case runs with the address space
# of wine and the program limited to WINDOWS_LOW_MEMORY_ADDRESS_SPACE.
# With BUILD_INPAGE, inpage.<program>.<case> runs, as wasm.<program>.<case>
# does, the module that the in-page compiler made of the program (see
# cmake/InPage.cmake), through the project's WASI host, with the files that
# apply there (INPAGE_VARIANTS); and where the case has a .flush file,
# inpage.flush.<program>.<case> holds the points where the module's writes
# end to its marks (tests/inpage/check_flushes.cmake).
function(add_golden_tests program)
    get_target_property(keys ${program} GOLDEN_CASES)
    foreach(key IN LISTS keys)
        golden_case(${key} case)
        set(test ${program}.${case_name})
        set(kinds golden)
        set(limit "")
        if(case_address_space)
            set(kinds "")
            if(SANITIZERS)
                add_test(NAME golden.${test} COMMAND ${CMAKE_COMMAND} -E echo
                         "Not run: the address-space limit of this case breaks the sanitizers' "
                         "shadow memory. It runs on the builds without sanitizers.")
                set_tests_properties(golden.${test} PROPERTIES LABELS golden
                                     SKIP_REGULAR_EXPRESSION "Not run")
            elseif(PRLIMIT)
                set(kinds golden)
                set(limit -DPRLIMIT=${PRLIMIT} -DADDRESS_SPACE=${case_address_space})
            endif()
        elseif(VALGRIND)
            list(APPEND kinds valgrind)
        endif()
        if(BUILD_WASM)
            list(APPEND kinds wasm)
        endif()
        # Without prlimit, add_missing_tool_test stands in for a low-memory case.
        if(BUILD_WINDOWS AND (PRLIMIT OR NOT case_address_space))
            list(APPEND kinds windows)
        endif()
        if(BUILD_INPAGE)
            list(APPEND kinds inpage)
        endif()
        foreach(kind IN LISTS kinds)
            set(timeout ${GOLDEN_TIMEOUT_${kind}})
            set(executable $<TARGET_FILE:${program}>)
            set(files "-DIN=${case_in}" "-DOUT=${case_out}" "-DERR=${case_err}"
                      "-DCODE=${case_code}")
            set(wrapper ${limit})
            if(kind STREQUAL "valgrind")
                set(wrapper -DVALGRIND=${VALGRIND})
            elseif(kind STREQUAL "wasm")
                get_target_property(executable ${program} WASM_SCRIPT)
                golden_case(${key} wasm VARIANTS ${WASM_VARIANTS})
                set(files "-DIN=${wasm_in}" "-DOUT=${wasm_out}" "-DERR=${wasm_err}"
                          "-DCODE=${wasm_code}")
                # A list, passed whole: each ; escaped.
                string(REPLACE ";" "\\;" launcher "${WASM_LAUNCHER}")
                set(wrapper "-DLAUNCHER=${launcher}")
            elseif(kind STREQUAL "windows")
                get_target_property(executable ${program} WINDOWS_EXE)
                golden_case(${key} windows VARIANTS ${WINDOWS_VARIANTS})
                set(files "-DIN=${windows_in}" "-DOUT=${windows_out}" "-DERR=${windows_err}"
                          "-DCODE=${windows_code}")
                set(wrapper -DLAUNCHER=${WINE} -DNORMALIZE_CRLF=ON)
                if(case_address_space)
                    list(APPEND wrapper -DPRLIMIT=${PRLIMIT}
                         -DADDRESS_SPACE=${WINDOWS_LOW_MEMORY_ADDRESS_SPACE})
                endif()
            elseif(kind STREQUAL "inpage")
                get_target_property(executable ${program} INPAGE_MODULE)
                golden_case(${key} inpage VARIANTS ${INPAGE_VARIANTS})
                set(files "-DIN=${inpage_in}" "-DOUT=${inpage_out}" "-DERR=${inpage_err}"
                          "-DCODE=${inpage_code}")
                string(REPLACE ";" "\\;" launcher "${INPAGE_LAUNCHER}")
                set(wrapper "-DLAUNCHER=${launcher}")
            endif()
            add_test(NAME ${kind}.${test}
                     COMMAND ${CMAKE_COMMAND} -DPROGRAM=${executable} ${files}
                             -DTIMEOUT=${timeout} ${wrapper}
                             "-DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${kind}/${test}"
                             -P ${TESTS_DIR}/run_case.cmake)
            math(EXPR ctest_timeout "${timeout} + 10")
            set_tests_properties(${kind}.${test} PROPERTIES LABELS ${kind} TIMEOUT ${ctest_timeout})
            if(kind STREQUAL "windows")
                set_windows_test_properties(${kind}.${test})
            endif()
            if(kind STREQUAL "inpage" AND inpage_flush)
                set(input "")
                if(inpage_in)
                    set(input "-DIN=${inpage_in}")
                endif()
                add_test(NAME inpage.flush.${test}
                         COMMAND ${CMAKE_COMMAND} "-DRUNNER=${INPAGE_LAUNCHER}" -DPROGRAM=${executable}
                                 ${input} -DFLUSH=${inpage_flush}
                                 "-DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/inpage/${test}"
                                 -P ${TESTS_DIR}/inpage/check_flushes.cmake)
                set_tests_properties(inpage.flush.${test} PROPERTIES LABELS inpage TIMEOUT 60)
            endif()
        endforeach()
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
    target_include_directories(gtest_code INTERFACE ${PROJECT_SOURCE_DIR} ${LIB_CPP_DIR} ${TESTS_DIR})
    target_compile_options(gtest_code INTERFACE $<$<CONFIG:Debug>:${TEST_DEBUG_INFO}>)
    set(source ${PROJECT_BINARY_DIR}/gtest_pch.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiled only for its precompiled header.\n")
    add_library(gtest_pch OBJECT ${source})
    target_link_libraries(gtest_pch PRIVATE gtest_code)
    target_precompile_headers(gtest_pch PRIVATE ${TESTS_DIR}/support/precompiled.hpp)
endfunction()

# add_gtest(<kind> <name> [SOURCE <file>] [NO_PCH] [LABELS <label>...])
#
# Builds one GoogleTest binary, <kind>_<name>, from <file>
# (tests/<kind>/<name>_test.cpp unless given) with gtest_code's options (see
# add_gtest_pch); the source reaches the programs' sources from the source
# root and the test helpers from tests/. Its tests are
# <kind>.<name>.<Suite>.<Test>, labelled <kind>. Each binary's own source is
# compiled on its own, with the shared precompiled header unless NO_PCH says
# that the source includes no GoogleTest. LABELS adds labels beside <kind>.
function(add_gtest kind name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "NO_PCH" "SOURCE" "LABELS")
    if(NOT arg_SOURCE)
        set(arg_SOURCE ${kind}/${name}_test.cpp)
    endif()
    set(target ${kind}_${name})
    add_executable(${target} ${TESTS_DIR}/${arg_SOURCE})
    target_link_libraries(${target} PRIVATE gtest_code GTest::gtest_main)
    if(NOT arg_NO_PCH)
        target_precompile_headers(${target} REUSE_FROM gtest_pch)
    endif()
    set(labels ${kind} ${arg_LABELS})
    gtest_discover_tests(${target} TEST_PREFIX ${kind}.${name}. NO_PRETTY_VALUES
                         PROPERTIES LABELS "${labels}" TIMEOUT 60)
endfunction()

# add_flush_tests(<program>)
#
# Builds the program's flush test from the program's own compiled main.cpp,
# its main renamed program_main by objcopy, so that the test runs exactly the
# code the program runs; flush/flush_test.cpp, compiled once for every
# program, which reads the program's cases from the manifest; and
# flush/program_name.cpp, which names the program. Every case with a .flush
# file is a test, flush.<program>.<...>/<case>. A program that writes to
# std::cout must have at least one such case; one that does not must have
# none.
function(add_flush_tests program)
    get_target_property(output ${program} PROGRAM_OUTPUT)
    golden_cases_with(${program} flush cases)
    if(output STREQUAL "stream" AND NOT cases)
        message(FATAL_ERROR "${program} writes to std::cout but none of its cases has a .flush")
    elseif(NOT output STREQUAL "stream" AND cases)
        message(FATAL_ERROR "${program} does not write to std::cout, yet ${cases} have a .flush")
    endif()
    if(NOT cases)
        return()
    endif()
    if(NOT TARGET flush_points)
        add_library(flush_points OBJECT ${TESTS_DIR}/flush/flush_test.cpp)
        target_link_libraries(flush_points PRIVATE gtest_code)
        target_compile_definitions(flush_points PRIVATE
                                   "MANIFEST=\"${PROJECT_BINARY_DIR}/manifest.tsv\"")
        target_precompile_headers(flush_points REUSE_FROM gtest_pch)
    endif()
    set(renamed ${CMAKE_CURRENT_BINARY_DIR}/flush/${program}_main.o)
    add_custom_command(OUTPUT ${renamed}
        COMMAND ${CMAKE_OBJCOPY} --redefine-sym main=program_main
                $<TARGET_OBJECTS:${program}> ${renamed}
        DEPENDS $<TARGET_OBJECTS:${program}>
        COMMENT "Renaming the main of ${program} for its flush test"
        VERBATIM)
    add_gtest(flush ${program} SOURCE flush/program_name.cpp NO_PCH)
    target_sources(flush_${program} PRIVATE ${renamed})
    target_link_libraries(flush_${program} PRIVATE flush_points)
    target_compile_definitions(flush_${program} PRIVATE PROGRAM="${program}")
endfunction()

# add_pipe_test()
#
# Adds pipe.cases: pipe/check_pipe.py runs each program on each of its golden
# cases with a .flush file under strace (STRACE), with its standard output on
# a pipe and the case's input, and the program's writes to standard output
# must leave it in exactly the pieces the .flush file marks, the last one at
# exit, and make its .out. The check reads the cases' files from the build's
# manifest and runs them all in one process, printing a line for each case: a
# Python started for each case would cost far more than the case itself. A
# program's main run in-process (the flush tests) cannot show how the C
# library buffers the real standard output; this can.
function(add_pipe_test)
    add_test(NAME pipe.cases
             COMMAND ${PIPE_PYTHON} ${TESTS_DIR}/pipe/check_pipe.py
                     --manifest ${PROJECT_BINARY_DIR}/manifest.tsv --strace ${STRACE})
    set_tests_properties(pipe.cases PROPERTIES LABELS pipe TIMEOUT 120)
endfunction()

# add_unbuffered_copy(<program> <target>)
#
# Builds <target> from a copy of the program's main.cpp whose main first makes
# standard output unbuffered (std::setvbuf with _IONBF), so that every
# insertion leaves the program at once: a fault no golden case and no
# in-process flush test can see, which the pipe tests must catch. The copy is
# made in the build folder at configure time, anew whenever main.cpp changes.
function(add_unbuffered_copy program target)
    get_target_property(folder ${program} PROGRAM_FOLDER)
    set(original ${PROJECT_SOURCE_DIR}/${folder}/main.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original})
    file(READ ${original} source)
    set(opening "int main() {\n")
    string(FIND "${source}" "${opening}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${original} has no line 'int main() {' to add the setvbuf call after")
    endif()
    string(REPLACE "${opening}" "${opening}    std::setvbuf(stdout, nullptr, _IONBF, 0);\n"
           source "${source}")
    string(PREPEND source "#include <cstdio>\n")
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/pipe/${target}.cpp)
    write_when_changed(${copy} "${source}")
    add_executable(${target} ${copy})
    target_link_libraries(${target} PRIVATE warnings)
endfunction()

# add_missing_tool_test(<label> <requirement> <packages> <what> [INSTALL <commands>])
#
# Stands in for tests that missing Debian <packages> (separated by spaces)
# would run: the test <label>.<packages joined by hyphens>-not-installed names
# exactly those packages and reports <what> as not run, which CTest counts as
# skipped; where the test preset sets REQUIRE_<requirement> in the environment
# (the workflow that exists to run them), it fails instead. INSTALL gives the
# commands that install them, for what is not a Debian package (an npm
# package, say); else they are apt-get's.
function(add_missing_tool_test label requirement packages what)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "INSTALL" "")
    string(REPLACE " " "-" names "${packages}")
    set(test ${label}.${names}-not-installed)
    add_test(NAME ${test}
             COMMAND ${CMAKE_COMMAND} "-DPACKAGES=${packages}" "-DWHAT=${what}"
                     "-DINSTALL=${arg_INSTALL}" -DREQUIRED_BY=REQUIRE_${requirement}
                     -P ${TESTS_DIR}/missing_tool.cmake)
    set_tests_properties(${test} PROPERTIES LABELS ${label} SKIP_REGULAR_EXPRESSION "were not run")
endfunction()

# add_fuzz_target(<name> SOURCE <file> SEEDS <program> [PROGRAM <program>])
#
# Builds <file> (from tests/fuzz/) with libFuzzer into the target <name>,
# seeded with the inputs of the golden cases of the SEEDS program and with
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

    golden_cases_with(${arg_SEEDS} in keys FILES seeds)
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
