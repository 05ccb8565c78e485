# The Windows build of the programs: each program cross-compiled by
# MinGW-w64's g++ (Debian's g++-mingw-w64-x86-64-posix, the compiler that
# Code::Blocks and MSYS2 bring) into a statically linked <program>.exe, whose
# golden cases run under wine (Debian's wine64, label windows). The native
# build stays as it is; these are extra targets beside it.

# The golden files a Windows run takes are WINDOWS_VARIANTS' (cmake/Cases.cmake).

# How much address space the low-memory cases leave wine and the program:
# wine itself reserves more than 1.5 GiB before the program starts (with
# 1.5 GiB it stops at once, with 1.75 GiB it runs), and the cases ask for
# 4 GB and 8 GB.
set(WINDOWS_LOW_MEMORY_ADDRESS_SPACE 3221225472)

# find_windows_tools()
#
# Sets MINGW_CXX (MinGW-w64's g++ with POSIX threads, the thread model of
# MSYS2's g++) and WINE (wine64, which Debian installs outside PATH, in
# /usr/lib/wine), or stops the configure step naming the Debian package of
# what is missing.
function(find_windows_tools)
    find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
    find_program(WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
    if(NOT WINE)
        find_program(WINE wine64)
    endif()
    set(tools "")
    set(packages "")
    if(NOT MINGW_CXX)
        list(APPEND tools "MinGW-w64's g++ (x86_64-w64-mingw32-g++-posix)")
        list(APPEND packages g++-mingw-w64-x86-64-posix)
    endif()
    if(NOT WINE)
        list(APPEND tools "wine64")
        list(APPEND packages wine64)
    endif()
    if(packages)
        list(LENGTH packages count)
        set(noun package)
        if(count GREATER 1)
            set(noun packages)
        endif()
        list(JOIN tools " and " tools)
        list(JOIN packages " " packages)
        message(FATAL_ERROR "The Windows build needs ${tools}, from the Debian ${noun} "
                            "${packages}:\n    apt-get install ${packages}")
    endif()
endfunction()

# The MinGW-w64 options of every program: C++17 without extensions, as the
# native build, and every library linked in, so that the .exe runs alone (on
# Windows, and under wine, which finds no MinGW-w64 DLL).
set(WINDOWS_OPTIONS -std=c++17 -O2 -static)

# add_windows_executable(<target> <source> <exe> [INCLUDE <folder>])
#
# Compiles <source> by MinGW-w64's g++ into <exe>, with the project's
# warnings (errors where the build makes them so); INCLUDE is a folder for
# its "..." headers, for a changed copy of a program built away from them.
# The target <target> builds it with every build.
function(add_windows_executable target source exe)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "INCLUDE" "")
    set(warnings "$<TARGET_PROPERTY:warnings,INTERFACE_COMPILE_OPTIONS>")
    if(CMAKE_COMPILE_WARNING_AS_ERROR)
        list(APPEND warnings -Werror)
    endif()
    set(include "")
    if(arg_INCLUDE)
        set(include -iquote ${arg_INCLUDE})
    endif()
    add_custom_command(OUTPUT ${exe}
        COMMAND ${MINGW_CXX} ${WINDOWS_OPTIONS} ${warnings} ${include}
                -MD -MF ${exe}.d -MT ${exe} ${source} -o ${exe}
        DEPENDS ${source}
        DEPFILE ${exe}.d
        COMMENT "Compiling ${target} for Windows"
        COMMAND_EXPAND_LISTS
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${exe})
endfunction()

# add_windows_programs(<program>...)
#
# Compiles each program's main.cpp into <build>/windows/<program>.exe and
# adds the target windows_programs, which builds them all. Sets each
# program's WINDOWS_EXE property to its .exe.
function(add_windows_programs)
    set(targets "")
    foreach(program IN LISTS ARGN)
        get_target_property(folder ${program} PROGRAM_FOLDER)
        set(exe ${PROJECT_BINARY_DIR}/windows/${program}.exe)
        add_windows_executable(${program}_windows ${PROJECT_SOURCE_DIR}/${folder}/main.cpp ${exe})
        set_target_properties(${program} PROPERTIES WINDOWS_EXE ${exe})
        list(APPEND targets ${program}_windows)
    endforeach()
    add_custom_target(windows_programs ALL DEPENDS ${targets})
endfunction()

# set_windows_test_properties(<test>...)
#
# Runs each test under wine headless, quiet and in the build's own wine
# prefix, which the fixture windows.prefix (add_windows_prefix) makes once
# before them, so that tests running side by side never race to make it.
function(set_windows_test_properties)
    set_tests_properties(${ARGN} PROPERTIES
        FIXTURES_REQUIRED windows_prefix
        ENVIRONMENT_MODIFICATION "${WINDOWS_TEST_ENVIRONMENT}")
endfunction()

# Wine's settings for every test: its prefix in the build folder, none of its
# debugging messages on standard error (which a case compares), no offer to
# install its .NET and HTML engines, and no display.
set(WINDOWS_TEST_ENVIRONMENT
    "WINEPREFIX=set:${PROJECT_BINARY_DIR}/wine-prefix" "WINEDEBUG=set:-all"
    "WINEDLLOVERRIDES=set:mscoree,mshtml=" "DISPLAY=unset:" "WAYLAND_DISPLAY=unset:")

# add_windows_prefix()
#
# Adds the test windows.prefix, the fixture that makes the wine prefix
# (tests/windows/make_prefix.cmake) before any Windows test runs.
function(add_windows_prefix)
    add_test(NAME windows.prefix
             COMMAND ${CMAKE_COMMAND} -DWINE=${WINE} -DPREFIX=${PROJECT_BINARY_DIR}/wine-prefix
                     -P ${TESTS_DIR}/windows/make_prefix.cmake)
    set_tests_properties(windows.prefix PROPERTIES LABELS windows TIMEOUT 300
                         FIXTURES_SETUP windows_prefix
                         ENVIRONMENT_MODIFICATION "${WINDOWS_TEST_ENVIRONMENT}")
endfunction()

# add_windows_fault_test(<program> <name> CASE <folder>/<case> STREAM <out|err>
#                        FROM <text> TO <text>)
#
# Proves that the Windows lane sees a changed program: a copy of the
# program's main.cpp with the first <text> FROM made TO (made in the build
# folder at configure time, anew whenever main.cpp changes) is compiled as
# the program is, and the test windows.<program>.<name> runs it under wine on
# the program's case exactly as windows.<program>.<case> runs the program,
# and passes only where the runner fails the case for that stream alone
# (tests/windows/check_fault.cmake).
function(add_windows_fault_test program name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "CASE;STREAM;FROM;TO" "")
    get_target_property(folder ${program} PROGRAM_FOLDER)
    set(original ${PROJECT_SOURCE_DIR}/${folder}/main.cpp)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${original})
    file(READ ${original} source)
    string(FIND "${source}" "${arg_FROM}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${original} does not hold '${arg_FROM}' to change for ${name}")
    endif()
    string(LENGTH "${arg_FROM}" length)
    string(SUBSTRING "${source}" 0 ${at} before)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${source}" ${after} -1 rest)
    set(source "${before}${arg_TO}${rest}")
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}_${name}.cpp)
    write_when_changed(${copy} "${source}")
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}_${name}.exe)
    add_windows_executable(${program}_${name}_windows ${copy} ${exe}
                           INCLUDE ${PROJECT_SOURCE_DIR}/${folder})
    add_dependencies(windows_programs ${program}_${name}_windows)

    golden_case(${arg_CASE} case VARIANTS ${WINDOWS_VARIANTS})
    set(test windows.${program}.${name})
    add_test(NAME ${test}
             COMMAND ${CMAKE_COMMAND} -DRUNNER=${TESTS_DIR}/run_case.cmake -DSTREAM=${arg_STREAM}
                     -DPROGRAM=${exe} -DIN=${case_in} -DOUT=${case_out} -DERR=${case_err}
                     -DCODE=${case_code} -DWINE=${WINE} -DTIMEOUT=${GOLDEN_TIMEOUT_windows}
                     -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/windows/${program}.${name}
                     -P ${TESTS_DIR}/windows/check_fault.cmake)
    math(EXPR timeout "${GOLDEN_TIMEOUT_windows} + 10")
    set_tests_properties(${test} PROPERTIES LABELS windows TIMEOUT ${timeout})
    set_windows_test_properties(${test})
endfunction()
