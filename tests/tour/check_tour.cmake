# Runs the tour as the README's first command does, and checks that every
# program of the manifest ran under its heading, in the manifest's order, each
# heading saying in LANGUAGE whether the program prints nothing or is given
# answers, that the closing line counts them all, and that each program whose
# sample has an input showed exactly the sample's screen: each answer echoed
# after its prompt, as a terminal shows it, where the driver says it typed it.
#
#   cmake -DDRIVER=<tour_driver> -DMANIFEST=<manifest.tsv> -DTRANSCRIPTS=<folder>
#         -DLANGUAGE=<en|pl> -P check_tour.cmake
#
# The test sets the locale's variables that choose the driver's language.
if(LANGUAGE STREQUAL "en")
    set(prints_nothing " (prints nothing)")
    set(answers_typed " (answers typed at its prompts)")
    set(closing_words "==== The end: all @count@ programs ran and exited with status 0.")
elseif(LANGUAGE STREQUAL "pl")
    set(prints_nothing " (nic nie wypisuje)")
    set(answers_typed " (odpowiedzi wpisane po zachętach programu)")
    set(closing_words "==== Koniec. Wszystkie programy (@count@) zakończyły się kodem wyjścia 0.")
else()
    message(FATAL_ERROR "LANGUAGE is en or pl, not \"${LANGUAGE}\"")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/manifest.cmake)
read_manifest("${MANIFEST}" program)
execute_process(COMMAND "${DRIVER}" "${MANIFEST}" "${TRANSCRIPTS}"
                OUTPUT_VARIABLE shown ERROR_VARIABLE complaint RESULT_VARIABLE status
                TIMEOUT 100)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the tour failed (${status}): ${complaint}\nIt showed:\n${shown}")
endif()

set(headings "")
set(count 0)
foreach(name IN LISTS MANIFEST_program)
    if(MANIFEST_program_${name}_output STREQUAL "none")
        list(APPEND headings "==== ${name}${prints_nothing}")
    elseif(NOT MANIFEST_program_${name}_input STREQUAL "")
        list(APPEND headings "==== ${name}${answers_typed}")
    else()
        list(APPEND headings "==== ${name}")
    endif()
    math(EXPR count "${count} + 1")
    set(screen "${MANIFEST_program_${name}_screen}")
    if(NOT MANIFEST_program_${name}_input STREQUAL "")
        if(screen STREQUAL "")
            message(FATAL_ERROR "${name}'s sample has an input but no screen")
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${screen}"
                                "${TRANSCRIPTS}/${name}.txt" RESULT_VARIABLE different)
        file(READ "${TRANSCRIPTS}/${name}.txt" shown_screen)
        if(different)
            message(FATAL_ERROR "${name} did not show ${screen}; it showed:\n[${shown_screen}]")
        endif()
        # Each line of the input, with its line feed, where the driver typed it.
        file(READ "${MANIFEST_program_${name}_input}" answers)
        file(STRINGS "${TRANSCRIPTS}/${name}.typed" typed)
        set(marked "")
        foreach(answer_at IN LISTS typed)
            string(REPLACE "\t" ";" answer_at "${answer_at}")
            list(GET answer_at 0 start)
            list(GET answer_at 1 length)
            string(SUBSTRING "${shown_screen}" ${start} ${length} answer)
            string(APPEND marked "${answer}")
        endforeach()
        if(NOT marked STREQUAL answers)
            message(FATAL_ERROR "${name}: the typed answers are not where the driver says; "
                                "there it showed [${marked}], the answers are [${answers}]")
        endif()
    endif()
endforeach()
string(CONFIGURE "${closing_words}" closing @ONLY)

# Each heading must be a whole line after the one before it.
set(rest "\n${shown}")
foreach(heading IN LISTS headings closing)
    string(FIND "${rest}" "\n${heading}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the tour shows no line \"${heading}\" where it belongs:\n"
                            "${shown}")
    endif()
    string(LENGTH "\n${heading}" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()
if(NOT rest STREQUAL "\n")
    message(FATAL_ERROR "the tour's closing line is not its last:\n${shown}")
endif()
