# Runs sprawdz once and holds what it does to what the test expects.
#
#   cmake -DSPRAWDZ=<sprawdz> -DMANIFEST=<manifest.tsv> -DEXPECT=<file>
#         -DWORK=<folder> -P check_sprawdz.cmake
#
# EXPECT sets (tests/checker/CMakeLists.txt writes it):
#   PROGRAM      the program the sources are checked as
#   ARGUMENTS    the rest of the command line; @EMPTY@ stands for an empty
#                folder, @WORK@ for the folder the command runs in
#   ENVIRONMENT  VAR=value settings; the language is Polish unless one is given
#   PATH_DIR     a folder to be the whole PATH (empty: PATH as it is)
#   STATUS       the exit status
#   FAILING      the cases that must fail, or ALL; every other case of the
#                program must pass (CASES true: check the case lines)
#   LINES        regular expressions, each matching a whole line of the output
#   ERROR        a regular expression that standard error, one line, matches
#                (empty: standard error is empty)
#   WRITES       the files the command may write in WORK (its reports)
#   CSV          a file the written CSV report must equal
#   HTML         the HTML report whose every link must reach an id on it
#   ABSENT       files that must not exist after the run (removed before it)
#   REMOVES      a file the program may write, removed before and after the run
#   IN           the folder the command runs in instead of WORK/run, where it
#                must write nothing; ARGUMENTS are then relative to it
#   NEEDS        "sandbox": the test runs only where bwrap works here;
#                "protection": where bwrap works or the programs run as users
#                of their own (as root, where other users can be taken).
#                Where it is not so, sprawdz --protections says why, and
#                the test reports itself as not run, but where
#                REQUIRE_SANDBOX is set in the environment (CI) it fails
#   SECRET       a file written before the run, readable by its owner alone,
#                whose text must appear nowhere in what the command prints or
#                writes, and removed after it
#   LINGERS      texts no process's command line may hold once the command
#                has ended (its words joined by spaces)
#   MAKE         <name>=<fixture>: the fixture copied to WORK/run/<name> before
#                the run (its folders made), so that a file may have a name
#                no repository should hold: in <name> @ESC@ stands for the
#                byte ESC, @CSI@ for ESC [ (a bracket in a list's item would
#                join it to the next) and @CR@ for a carriage return; its
#                first folder counts as written
#   PAGE_HOLDS   texts the HTML report must hold, each as it is
#   PLAIN        true: the output, and the HTML report where HTML names it,
#                hold no control byte but the line feed and the tab
#   AT_MOST      the most bytes the output, and the HTML report, may have
#
# The command runs in WORK, an empty folder, with TMPDIR an empty folder of
# its own: after it, both must hold nothing but WRITES, so that nothing was
# left or written elsewhere.
cmake_minimum_required(VERSION 3.25)
include(${EXPECT})

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/run" "${WORK}/tmp" "${WORK}/empty")
if(ABSENT OR REMOVES)
    file(REMOVE ${ABSENT} ${REMOVES})
endif()
string(ASCII 27 escape)
string(ASCII 13 carriage_return)
foreach(made IN LISTS MAKE)
    string(REGEX REPLACE "=[^=]*$" "" name "${made}")
    string(REGEX REPLACE "^.*=" "" fixture "${made}")
    string(REPLACE "@ESC@" "${escape}" name "${name}")
    string(REPLACE "@CSI@" "${escape}[" name "${name}")
    string(REPLACE "@CR@" "${carriage_return}" name "${name}")
    get_filename_component(folder "${WORK}/run/${name}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${fixture}" "${WORK}/run/${name}")
    string(REGEX REPLACE "/.*$" "" top "${name}")
    list(APPEND WRITES "${top}")
endforeach()

set(arguments "")
foreach(argument IN LISTS ARGUMENTS)
    string(REPLACE "@EMPTY@" "${WORK}/empty" argument "${argument}")
    string(REPLACE "@WORK@" "${WORK}/run" argument "${argument}")
    list(APPEND arguments "${argument}")
endforeach()
set(environment "TMPDIR=${WORK}/tmp")
if(NOT ENVIRONMENT)
    list(APPEND environment --unset=LC_ALL --unset=LC_MESSAGES LANG=pl_PL.UTF-8)
else()
    list(APPEND environment --unset=LC_ALL --unset=LC_MESSAGES --unset=LANG ${ENVIRONMENT})
endif()
if(PATH_DIR)
    list(APPEND environment "PATH=${PATH_DIR}")
endif()

set(here "${WORK}/run")
if(IN)
    set(here "${IN}")
    file(GLOB_RECURSE before LIST_DIRECTORIES true "${IN}/*")
endif()

# Whether the protections the test needs are on here, as sprawdz finds them,
# before anything is run that would harm without them.
if(NEEDS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${SPRAWDZ}" --protections --lang pl
                    OUTPUT_VARIABLE protections RESULT_VARIABLE probed)
    set(missing "")
    if(NOT protections MATCHES "Piaskownica bwrap")
        if(protections MATCHES "bwrap jest, ale nie działa tutaj \\(([^\n]*)\\)\\. ")
            set(missing "bwrap does not work here (${CMAKE_MATCH_1})")
        else()
            set(missing "bwrap is not installed (the package bubblewrap)")
        endif()
        if(NEEDS STREQUAL "protection" AND protections MATCHES "każde polecenie jako osobny użytkownik")
            set(missing "")
        endif()
    endif()
    if(missing)
        if(DEFINED ENV{REQUIRE_SANDBOX})
            message(FATAL_ERROR "This test needs the sandbox, and ${missing}.")
        endif()
        message("This test needs the sandbox (or root), and ${missing}: the test was not run.")
        return()
    endif()
endif()

if(SECRET)
    string(RANDOM LENGTH 16 ALPHABET ABCDEFGHIJKLMNOPQRSTUVWXYZ token)
    set(secret "TAJNE-${token}")
    file(WRITE "${SECRET}" "${secret}\n")
    file(CHMOD "${SECRET}" PERMISSIONS OWNER_READ OWNER_WRITE)
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env ${environment} "${SPRAWDZ}" ${PROGRAM} ${arguments}
                WORKING_DIRECTORY "${here}"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status
                TIMEOUT 600)
if(SECRET)
    file(REMOVE "${SECRET}")
endif()

set(problems "")
if(NOT status STREQUAL "${STATUS}")
    string(APPEND problems "the exit status is ${status}, not ${STATUS}\n")
endif()

# Standard error: nothing, or the one line expected.
if(ERROR)
    if(NOT errors MATCHES "^${ERROR}\n$")
        string(APPEND problems "standard error is not one line matching ${ERROR}\n")
    endif()
elseif(NOT errors STREQUAL "")
    string(APPEND problems "standard error is not empty\n")
endif()

# The output's lines, as a list: a semicolon or a bracket would split one.
string(REPLACE ";" "<semicolon>" text "${output}")
string(REPLACE "[" "<open>" text "${text}")
string(REPLACE "]" "<close>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
foreach(expected IN LISTS LINES)
    set(found FALSE)
    foreach(line IN LISTS lines)
        string(REPLACE "<semicolon>" ";" line "${line}")
        string(REPLACE "<open>" "[" line "${line}")
        string(REPLACE "<close>" "]" line "${line}")
        if(line MATCHES "^${expected}$")
            set(found TRUE)
            break()
        endif()
    endforeach()
    if(NOT found)
        string(APPEND problems "no line of the output matches ${expected}\n")
    endif()
endforeach()

# Exactly the failing cases fail, and every case of the program has its line.
if(CASES)
    file(STRINGS "${MANIFEST}" records REGEX "^case\t[^\t]*\t${PROGRAM}\t")
    set(all "")
    foreach(record IN LISTS records)
        string(REGEX REPLACE "^case\t[^\t]*\t[^\t]*\t([^\t]*)\t.*$" "\\1" name "${record}")
        list(APPEND all ${name})
    endforeach()
    if(FAILING STREQUAL "ALL")
        set(FAILING ${all})
    endif()
    set(failed "")
    set(seen "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^(zgodny|NIEZGODNY|passed|FAILED) +([a-z0-9-]+)( |$)")
            set(name ${CMAKE_MATCH_2})
            list(APPEND seen ${name})
            if(CMAKE_MATCH_1 STREQUAL "NIEZGODNY" OR CMAKE_MATCH_1 STREQUAL "FAILED")
                list(APPEND failed ${name})
            endif()
        endif()
    endforeach()
    if(NOT "${seen}" STREQUAL "${all}")
        string(APPEND problems "the case lines name ${seen}, not the program's cases ${all}\n")
    endif()
    list(SORT failed)
    set(expected_failing ${FAILING})
    list(SORT expected_failing)
    if(NOT "${failed}" STREQUAL "${expected_failing}")
        string(APPEND problems "the failing cases are ${failed}, not ${expected_failing}\n")
    endif()
endif()

if(CSV)
    file(READ "${WORK}/run/report.csv" written)
    file(READ "${CSV}" wanted)
    if(NOT written STREQUAL wanted)
        string(APPEND problems "report.csv is not ${CSV}:\n${written}\n")
    endif()
endif()

# Each failure one click away: every link of the page reaches an id on it.
if(HTML)
    file(READ "${WORK}/run/${HTML}" page)
    string(REGEX MATCHALL "href=\"#[^\"]+\"" links "${page}")
    if(NOT links)
        string(APPEND problems "${HTML} has no link to a failure\n")
    endif()
    foreach(link IN LISTS links)
        string(REGEX REPLACE "^href=\"#(.*)\"$" "\\1" id "${link}")
        string(FIND "${page}" "id=\"${id}\"" at)
        if(at EQUAL -1)
            string(APPEND problems "${HTML} links to #${id}, which is nowhere on it\n")
        endif()
    endforeach()
endif()
# What a failure's words must be on it.
foreach(held IN LISTS PAGE_HOLDS)
    string(FIND "${page}" "${held}" at)
    if(at EQUAL -1)
        string(APPEND problems "${HTML} does not hold ${held}\n")
    endif()
endforeach()
# And each id on it once, with no space in it, as HTML has them.
if(HTML)
    string(REGEX MATCHALL " id=\"[^\"]*\"" ids "${page}")
    set(seen_ids "")
    foreach(id IN LISTS ids)
        if(id IN_LIST seen_ids)
            string(APPEND problems "${HTML} has${id} twice\n")
        elseif(id MATCHES "^ id=\"(.*[ \t\r\n].*)?\"$")
            string(APPEND problems "${HTML} has an id empty or with a space:${id}\n")
        endif()
        list(APPEND seen_ids "${id}")
    endforeach()
endif()

# No control byte but LF and tab in what a teacher reads, and no more of it
# than AT_MOST.
if(PLAIN OR AT_MOST)
    set(read "output")
    set(text_output "${output}")
    if(HTML)
        list(APPEND read "${HTML}")
        file(READ "${WORK}/run/${HTML}" text_${HTML})
    endif()
    foreach(what IN LISTS read)
        string(LENGTH "${text_${what}}" length)
        if(AT_MOST AND length GREATER AT_MOST)
            string(APPEND problems "${what} has ${length} bytes, more than ${AT_MOST}\n")
        endif()
        foreach(code RANGE 1 127)
            if(PLAIN AND (code LESS 32 OR code EQUAL 127) AND NOT code EQUAL 9 AND NOT code EQUAL 10)
                string(ASCII ${code} byte)
                string(FIND "${text_${what}}" "${byte}" at)
                if(NOT at EQUAL -1)
                    string(APPEND problems "${what} holds the control byte ${code}\n")
                endif()
            endif()
        endforeach()
    endforeach()
endif()

# Nothing left behind, nothing written but the reports asked for.
file(GLOB left RELATIVE "${WORK}/tmp" "${WORK}/tmp/*")
if(left)
    string(APPEND problems "the temporary folder still holds ${left}\n")
endif()
file(GLOB written RELATIVE "${WORK}/run" "${WORK}/run/*")
foreach(file IN LISTS written)
    if(NOT file IN_LIST WRITES)
        string(APPEND problems "the command wrote ${file} in the folder it ran in\n")
    endif()
endforeach()
if(REMOVES)
    file(REMOVE ${REMOVES})
endif()
foreach(file IN LISTS ABSENT)
    if(EXISTS "${file}")
        file(REMOVE "${file}")
        string(APPEND problems "the program wrote ${file}\n")
    endif()
endforeach()

# Nothing of the secret anywhere: not in what it printed, nor in what it wrote.
if(SECRET)
    set(places "${output}${errors}")
    foreach(file IN LISTS WRITES)
        if(EXISTS "${WORK}/run/${file}")
            file(READ "${WORK}/run/${file}" written)
            string(APPEND places "${written}")
        endif()
    endforeach()
    string(FIND "${places}" "${token}" at)
    if(NOT at EQUAL -1)
        string(APPEND problems "the secret in ${SECRET} reached what sprawdz printed or wrote\n")
    endif()
endif()

if(IN)
    file(GLOB_RECURSE after LIST_DIRECTORIES true "${IN}/*")
    if(NOT "${after}" STREQUAL "${before}")
        string(APPEND problems "the command wrote in ${IN}, the folder it ran in\n")
    endif()
endif()

# No process of the run outlives the command: a moment for the kernel to end
# a sandbox's, then each process's command line is read, its words joined by
# spaces (a process may end while it is read).
if(LINGERS)
    foreach(attempt RANGE 30)
        execute_process(COMMAND sh -c [[
            for line in /proc/[0-9]*/cmdline; do
                pid=${line#/proc/}
                printf '%s %s\n' "${pid%/cmdline}" "$(tr '\000' ' ' < "$line" 2>/dev/null)"
            done]]
            OUTPUT_VARIABLE processes ERROR_QUIET)
        string(REPLACE "\n" ";" processes "${processes}")
        set(lingering "")
        foreach(process IN LISTS processes)
            foreach(text IN LISTS LINGERS)
                string(FIND "${process}" " ${text}" at)
                if(NOT at EQUAL -1)
                    string(REGEX REPLACE " .*" "" pid "${process}")
                    list(APPEND lingering ${pid})
                endif()
            endforeach()
        endforeach()
        if(NOT lingering)
            break()
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.1)
    endforeach()
    if(lingering)
        string(APPEND problems "processes of the run outlived it: ${lingering}\n")
        execute_process(COMMAND kill -9 ${lingering})
    endif()
endif()

if(problems)
    message(FATAL_ERROR "${problems}\nThe output of sprawdz:\n${output}\nIts standard error:\n${errors}")
endif()
