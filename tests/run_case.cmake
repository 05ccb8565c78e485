# Runs one golden case and compares what the program did, byte for byte, with
# what it must do.
#
#   cmake -DPROGRAM=<executable> -DCASE=<folder>/<case> -DACTUAL=<prefix>
#         -DTIMEOUT=<seconds> [-DVALGRIND=<valgrind>]
#         [-DPRLIMIT=<prlimit> -DADDRESS_SPACE=<bytes>] [-DVARIANTS=<variant>...]
#         [-DLAUNCHER=<command>...] -P run_case.cmake
#
# The program reads CASE.in, or nothing when there is none. Its standard output
# must equal CASE.out, its standard error CASE.err (empty when there is none),
# and its exit status CASE.code (0 when there is none). What it wrote is kept in
# ACTUAL.out and ACTUAL.err. A program still running after TIMEOUT seconds
# fails the case. VALGRIND runs the program under valgrind;
# ADDRESS_SPACE limits the program's address space to that many bytes.
# LAUNCHER runs the program (a WebAssembly build's script, under node).
# With VARIANTS (libc++, or wasm then libc++), CASE.<variant>.out, .err and
# .code, the first variant's that exists of each, are what the program must do
# instead: that standard library or platform reads or prints differently from
# the one the common files are for.

# The expected file of one kind: the first variant's own that exists.
function(expected_file kind variable)
    set(file "${CASE}.${kind}")
    foreach(variant IN LISTS VARIANTS)
        if(EXISTS "${CASE}.${variant}.${kind}")
            set(file "${CASE}.${variant}.${kind}")
            break()
        endif()
    endforeach()
    set(${variable} "${file}" PARENT_SCOPE)
endfunction()
expected_file(out expected_out)
expected_file(err expected_err_file)
expected_file(code expected_code_file)

set(input /dev/null)
if(EXISTS "${CASE}.in")
    set(input "${CASE}.in")
endif()
set(expected_code 0)
if(EXISTS "${expected_code_file}")
    file(READ "${expected_code_file}" expected_code)
    string(STRIP "${expected_code}" expected_code)
endif()
set(expected_err "${ACTUAL}.no-err")
if(EXISTS "${expected_err_file}")
    set(expected_err "${expected_err_file}")
else()
    file(WRITE "${expected_err}" "")
endif()

set(command ${LAUNCHER} "${PROGRAM}")
if(VALGRIND)
    # Any error, and any block still allocated at exit, fails with status 99.
    # valgrind.supp names the blocks a standard library keeps past exit.
    set(command "${VALGRIND}" -q --error-exitcode=99 --leak-check=full
        --show-leak-kinds=all --errors-for-leak-kinds=all
        "--suppressions=${CMAKE_CURRENT_LIST_DIR}/valgrind.supp" "${PROGRAM}")
endif()
if(ADDRESS_SPACE)
    set(command "${PRLIMIT}" "--as=${ADDRESS_SPACE}" ${command})
endif()

get_filename_component(actual_dir "${ACTUAL}" DIRECTORY)
file(MAKE_DIRECTORY "${actual_dir}")
execute_process(COMMAND ${command}
    INPUT_FILE "${input}" OUTPUT_FILE "${ACTUAL}.out" ERROR_FILE "${ACTUAL}.err"
    RESULT_VARIABLE code TIMEOUT ${TIMEOUT})

# Compared as hexadecimal text, so that every byte counts, in this process:
# starting a comparing program for each stream would cost more than the case.
set(failures "")
foreach(stream out err)
    if(stream STREQUAL "out")
        set(expected "${expected_out}")
    else()
        set(expected "${expected_err}")
    endif()
    file(READ "${expected}" want_hex HEX)
    file(READ "${ACTUAL}.${stream}" got_hex HEX)
    if(NOT want_hex STREQUAL got_hex)
        file(READ "${expected}" want)
        file(READ "${ACTUAL}.${stream}" got)
        string(APPEND failures
            "standard ${stream} differs (kept in ${ACTUAL}.${stream})\n"
            "--- expected, between the brackets:\n[${want}]\n"
            "--- actual:\n[${got}]\n"
            "--- expected bytes: ${want_hex}\n"
            "--- actual bytes:   ${got_hex}\n")
    endif()
endforeach()
if(NOT code STREQUAL expected_code)
    string(APPEND failures "exit status: expected ${expected_code}, actual ${code}\n")
endif()
if(failures)
    message(FATAL_ERROR "${PROGRAM} < ${input}\n${failures}")
endif()
