# Runs one golden case and compares what the program did, byte for byte, with
# what it must do.
#
#   cmake -DPROGRAM=<executable> -DIN=<file> -DOUT=<file> -DERR=<file>
#         -DCODE=<file> -DACTUAL=<prefix> -DTIMEOUT=<seconds>
#         [-DVALGRIND=<valgrind>] [-DPRLIMIT=<prlimit> -DADDRESS_SPACE=<bytes>]
#         [-DLAUNCHER=<command>...] [-DNORMALIZE_CRLF=ON] -P run_case.cmake
#
# The files are the case's, as the build chose them (golden_case in
# cmake/Programs.cmake, which gives a case without .err an empty file); IN
# and CODE may be empty. Every file is read here, when the test runs, so an
# edited expectation counts at once. The program reads IN, or nothing when
# there is none. Its standard output must equal OUT, its standard error ERR,
# and its exit status the number in CODE (0 without one, as
# cmake/Cases.cmake reads it). What it wrote is kept in ACTUAL.out and
# ACTUAL.err. A program still
# running after TIMEOUT seconds fails the case. VALGRIND runs the program under
# valgrind; ADDRESS_SPACE limits the program's address space to that many
# bytes; LAUNCHER runs the program (a WebAssembly build's script, under node).
# NORMALIZE_CRLF reads each carriage return followed by a line feed in what
# the program wrote as that line feed alone, once, before the comparison:
# the one rule for a C runtime whose text mode writes every line feed as
# CR LF (Windows'). A carriage return anywhere else still counts, so a lone
# CR, a CR before another byte and the first CR of CR CR LF all differ from
# the expected bytes. ACTUAL.out and ACTUAL.err keep what was written.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Cases.cmake)
case_file_text("${CODE}" code STATUS)

set(input /dev/null)
if(IN)
    set(input "${IN}")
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
        set(expected "${OUT}")
    else()
        set(expected "${ERR}")
    endif()
    file(READ "${expected}" want_hex HEX)
    file(READ "${ACTUAL}.${stream}" got_hex HEX)
    if(NORMALIZE_CRLF)
        # Byte by byte, so that 0d0a is only ever a CR and an LF.
        string(REGEX REPLACE "(..)" "\\1 " got_hex "${got_hex}")
        string(REPLACE "0d 0a " "0a " got_hex "${got_hex}")
        string(REPLACE " " "" got_hex "${got_hex}")
    endif()
    if(NOT want_hex STREQUAL got_hex)
        file(READ "${expected}" want)
        file(READ "${ACTUAL}.${stream}" got)
        set(read_as "")
        if(NORMALIZE_CRLF)
            set(read_as ", each CR LF read as LF")
        endif()
        string(APPEND failures
            "standard ${stream} differs (kept in ${ACTUAL}.${stream})\n"
            "--- expected, between the brackets:\n[${want}]\n"
            "--- actual:\n[${got}]\n"
            "--- expected bytes: ${want_hex}\n"
            "--- actual bytes${read_as}: ${got_hex}\n")
    endif()
endforeach()
if(NOT code STREQUAL STATUS)
    string(APPEND failures "exit status: expected ${STATUS}, actual ${code}\n")
endif()
if(failures)
    message(FATAL_ERROR "${PROGRAM} < ${input}\n${failures}")
endif()
