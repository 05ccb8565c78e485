# Checks the one rule the Windows lane compares by, NORMALIZE_CRLF of
# run_case.cmake: each CR LF that a "program" writes is read as LF, once, and
# any other carriage return still fails the case. The program is `cmake -E
# cat` of a file with the row's bytes, so each row shows the runner alone.
#
#   cmake -DRUNNER=<run_case.cmake> -DWORK=<folder> -P check_crlf.cmake
#
# A row: its name, the stream written (out or err), the bytes written, the
# bytes expected, whether the rule is on, and whether the case must pass or
# fail (a failure must name the stream that differs). <CR> and <LF> stand for
# the two bytes.
cmake_minimum_required(VERSION 3.25)
set(rows
    # The rule's purpose: text mode's line ends on both streams.
    "crlf-read-as-lf|out|Ala<CR><LF>ma<CR><LF>|Ala<LF>ma<LF>|ON|pass"
    "crlf-on-error|err|Błąd.<CR><LF>|Błąd.<LF>|ON|pass"
    # Without the rule (every other lane) the CR counts.
    "crlf-without-rule|out|Ala<CR><LF>|Ala<LF>|OFF|fail"
    # A line feed alone, as a binary stream writes it, still passes.
    "lf-alone|out|Ala<LF>|Ala<LF>|ON|pass"
    # A CR that no LF follows is the program's own: neither dropped nor
    # taken for a line end.
    "lone-cr-at-end|out|Ala<LF>ma<CR>|Ala<LF>ma|ON|fail"
    "cr-before-letter-not-dropped|out|Ala<CR>ma<LF>|Alama<LF>|ON|fail"
    "cr-before-letter-not-a-line-end|out|Ala<CR>ma<LF>|Ala<LF>ma<LF>|ON|fail"
    # A program that writes CR LF itself gets CR CR LF from text mode: read
    # once, it is its CR LF, never a bare LF.
    "cr-cr-lf-once|out|Ala<CR><CR><LF>|Ala<CR><LF>|ON|pass"
    "cr-cr-lf-not-lf|out|Ala<CR><CR><LF>|Ala<LF>|ON|fail"
    # The bytes 30 d0 a1 ("0С") hold the digits 0d0a across bytes: only a
    # real CR and LF are read as one.
    "digits-across-bytes|out|0С<CR><LF>|0С<LF>|ON|pass")

string(ASCII 13 cr)
string(ASCII 10 lf)
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/empty" "")
set(wrong "")
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 name)
    list(GET fields 1 stream)
    list(GET fields 4 rule)
    list(GET fields 5 verdict)
    foreach(kind IN ITEMS written expected)
        if(kind STREQUAL "written")
            list(GET fields 2 bytes)
        else()
            list(GET fields 3 bytes)
        endif()
        string(REPLACE "<CR>" "${cr}" bytes "${bytes}")
        string(REPLACE "<LF>" "${lf}" bytes "${bytes}")
        file(WRITE "${WORK}/${name}.${kind}" "${bytes}")
    endforeach()
    # The row's bytes go to its stream, through cat; the other stream is empty.
    set(program "${WORK}/${name}.written")
    if(stream STREQUAL "out")
        set(launcher "${CMAKE_COMMAND};-E;cat")
        set(out "${WORK}/${name}.expected")
        set(err "${WORK}/empty")
    else()
        set(launcher "sh;-c;cat \"$0\" >&2")
        set(out "${WORK}/empty")
        set(err "${WORK}/${name}.expected")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${program}" -DIN= "-DOUT=${out}"
                            "-DERR=${err}" -DCODE= "-DACTUAL=${WORK}/${name}" -DTIMEOUT=30
                            "-DLAUNCHER=${launcher}" -DNORMALIZE_CRLF=${rule} -P "${RUNNER}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(verdict STREQUAL "pass" AND NOT status EQUAL 0)
        string(APPEND wrong "${name}: must pass, but the runner said:\n${said}\n")
    elseif(verdict STREQUAL "fail")
        string(FIND "${said}" "standard ${stream} differs" named)
        if(status EQUAL 0 OR named EQUAL -1)
            string(APPEND wrong "${name}: must fail naming standard ${stream}; the runner "
                                "said:\n${said}\n")
        endif()
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "${wrong}")
endif()
