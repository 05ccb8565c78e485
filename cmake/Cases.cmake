# What a golden case is: the one rule, which every reader of the manifest
# takes as it stands there and never decides again.
#
# A golden folder, tests/golden/<folder>/, holds cases. A case is sibling files
# named after it:
#
#   <case>.out     what the program must write to standard output (required)
#   <case>.in      its standard input (none: it reads nothing)
#   <case>.err     what it must write to standard error (none: nothing)
#   <case>.code    its exit status (none: 0)
#   <case>.flush   its standard output with a mark <flush:<cause>> wherever
#                  the program flushes it, and why: the causes are those of
#                  tests/flush/causes.tsv that a .flush file may carry
#   <case>.screen  what a terminal shows of the case, for a program's sample
#
# A case name is lowercase letters and digits in words joined by hyphens, so
# that it can stand in a test name, a file name and a page's anchor alike.
# Where one build's platform gives other bytes, the case has a file of that
# variant beside the common one, <case>.<variant>.out (or .err, .code,
# .flush), which must differ from the file it stands for on its build: the
# file of the next variant its build takes (CASE_VARIANT_BUILD_<variant>),
# else the common one. Beside the cases, README.md says what each case shows and
# why the program prints what it prints: a line per case, "- `<case>`: " and
# one sentence, in the order a learner should meet the cases, which is the
# order of the folder's cases everywhere. README.pl.md beside it says the
# same in Polish: a line "- `<case>`: " and one Polish sentence for exactly
# the cases of README.md, in the same order; the manifest carries both. Any other file in a golden
# folder, a case without its line, a line without its case and a Polish line
# out of step with README.md stop the configure step, naming the file.

include(${CMAKE_CURRENT_LIST_DIR}/Text.cmake)

set(CASE_NAME_PATTERN "[a-z0-9]+(-[a-z0-9]+)*")
set(CASE_KINDS in out err code flush screen)
set(CASE_VARIANT_KINDS out err code flush)
# The platforms whose differences are recorded, and for each the variants
# whose files its build takes, the most particular first: a build on libc++
# (the top CMakeLists.txt), em++'s WebAssembly (cmake/Wasm.cmake) and the
# in-page compiler's (cmake/InPage.cmake), both of which link a libc++, and
# MinGW-w64's Windows build (cmake/Windows.cmake), which has libstdc++, whose
# reading is the common files'.
set(CASE_VARIANTS "libc++" wasm windows inpage)
set(CASE_VARIANT_BUILD_libc++ "libc++")
set(CASE_VARIANT_BUILD_wasm wasm "libc++")
set(CASE_VARIANT_BUILD_windows windows)
set(CASE_VARIANT_BUILD_inpage inpage "libc++")
# The files a case takes on Windows, before the common ones. The manifest
# carries them on every build, for the pages; the Windows build runs them.
set(WINDOWS_VARIANTS ${CASE_VARIANT_BUILD_windows})
# The files an in-page run takes before the common ones: its own
# (<case>.inpage.out and so on), then libc++'s, the library it links (a
# libc++ 22, where the libc++ build's files are libc++ 14's). The manifest
# carries them on every build, for the pages' editor, whose Check holds a
# program compiled in the page to them.
set(INPAGE_VARIANTS ${CASE_VARIANT_BUILD_inpage})

# The one table of the causes of a flush: a line per cause, with its letter
# on a page, whether a .flush file may carry it (the end of the program's
# flush is not marked there), whether a page shows it at the end of the line
# whose line feed came just before it, what a screen reader calls it and the
# sentence a page says of it, then the same label and sentence in Polish. The
# manifest carries it to every reader.
set(FLUSH_CAUSES_FILE "${CMAKE_CURRENT_LIST_DIR}/../tests/flush/causes.tsv")
get_filename_component(FLUSH_CAUSES_FILE "${FLUSH_CAUSES_FILE}" ABSOLUTE)
set(FLUSH_CAUSE_FIELDS cause letter in_files at_line_end label sentence label_pl sentence_pl)

# Where the golden folders are.
if(NOT GOLDEN_DIR)
    set(GOLDEN_DIR "${CMAKE_CURRENT_LIST_DIR}/../tests/golden")
endif()
get_filename_component(GOLDEN_DIR "${GOLDEN_DIR}" ABSOLUTE)

# read_case_file(<file> <variable>)
#
# Reads a file of a case, or the table of flush causes, into <variable>, and
# makes it a dependency of the configure step: what the configure step reads
# of a file it writes into the manifest and the tests, so an edited file
# configures anew at the next build. In a script (the tests' runner, the
# case rule's check) there is nothing to configure.
function(read_case_file file variable)
    file(READ "${file}" text)
    if(NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${file}")
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# read_golden_folder(<folder> <variable>)
#
# Sets <variable> to the names of the cases in <GOLDEN_DIR>/<folder>/, in the
# order of its README.md, after checking every file there against the rule
# above, and keeps each case's sentence for golden_case_sentence.
function(read_golden_folder folder variable)
    set(dir "${GOLDEN_DIR}/${folder}")
    if(NOT IS_DIRECTORY "${dir}")
        message(FATAL_ERROR "${dir}/ does not exist")
    endif()
    list(JOIN CASE_KINDS "|" kinds)
    list(JOIN CASE_VARIANT_KINDS "|" variant_kinds)
    string(REPLACE "+" "\\+" variants "${CASE_VARIANTS}")
    list(JOIN variants "|" variants)
    set(depends CONFIGURE_DEPENDS)  # a new case configures anew
    if(CMAKE_SCRIPT_MODE_FILE)
        set(depends "")
    endif()
    file(GLOB files LIST_DIRECTORIES true ${depends} "${dir}/*")
    set(cases "")
    foreach(file IN LISTS files)
        get_filename_component(name "${file}" NAME)
        if(name STREQUAL "README.md" OR name STREQUAL "README.pl.md")
            continue()
        elseif(name MATCHES "^(${CASE_NAME_PATTERN})\\.(${kinds})$")
            set(case "${CMAKE_MATCH_1}")
        elseif(name MATCHES "^(${CASE_NAME_PATTERN})\\.(${variants})\\.(${variant_kinds})$")
            set(case "${CMAKE_MATCH_1}")
            check_variant_file("${dir}/${case}" "${CMAKE_MATCH_3}" "${CMAKE_MATCH_4}")
        else()
            message(FATAL_ERROR "${dir}/${name} is not a file of a case: a case "
                "is <case>.out with <case>.in, .err, .code, .flush or .screen beside it, or a "
                "variant's <case>.<variant>.out, .err, .code or .flush (variants: "
                "${CASE_VARIANTS}); a case name is lowercase letters and digits in words "
                "joined by hyphens")
        endif()
        if(NOT EXISTS "${dir}/${case}.out")
            message(FATAL_ERROR "${dir}/${name} belongs to no case: "
                                "${case}.out is missing")
        endif()
        if(name MATCHES "\\.flush$")
            check_flush_marks("${dir}/${name}")
        endif()
        list(APPEND cases "${case}")
    endforeach()
    list(REMOVE_DUPLICATES cases)
    if(NOT cases)
        message(FATAL_ERROR "${dir}/ holds no case (no .out file)")
    endif()
    read_case_sentences("${folder}" "${cases}" ordered)
    if(EXISTS "${dir}/README.pl.md")
        check_polish_sentences("${folder}" "${ordered}")
    endif()
    set(${variable} "${ordered}" PARENT_SCOPE)
endfunction()

# check_polish_sentences(<folder> <cases>)
#
# Checks <folder>/README.pl.md, the Polish sentences: a line
# "- `<case>`: <sentence>" for each of the cases, in their order, and nothing
# else; keeps each sentence as the global property GOLDEN_WHY_PL_<folder>/<case>.
function(check_polish_sentences folder cases)
    set(readme "${GOLDEN_DIR}/${folder}/README.pl.md")
    read_case_file("${readme}" text)
    set(number 0)
    while(NOT text STREQUAL "")
        take_sentence_line(text number "${readme}" case sentence)
        list(LENGTH cases left)
        if(left EQUAL 0)
            message(FATAL_ERROR "${readme}:${number}: ${case} has no line in README.md here")
        endif()
        list(POP_FRONT cases expected)
        if(NOT case STREQUAL expected)
            message(FATAL_ERROR "${readme}:${number}: names ${case} where README.md names "
                                "${expected}: the Polish lines name the same cases in the "
                                "same order")
        endif()
        set_property(GLOBAL PROPERTY "GOLDEN_WHY_PL_${folder}/${case}" "${sentence}")
    endwhile()
    if(cases)
        list(JOIN cases ", " missing)
        message(FATAL_ERROR "${readme}: has no line for ${missing}, which README.md names")
    endif()
endfunction()

# take_sentence_line(<text variable> <number variable> <readme> <case variable>
#                    <sentence variable>)
#
# Takes the next line of a case's sentences from the text (take_line), which
# must be "- `<case>`: <sentence>", and counts it in the number variable;
# sets the case and the sentence variables. A line of any other form stops
# the configure step, naming the readme and the line.
function(take_sentence_line text_variable number_variable readme case_variable
                            sentence_variable)
    set(text "${${text_variable}}")
    take_line(text line)
    math(EXPR number "${${number_variable}} + 1")
    if(NOT line MATCHES "^- `(${CASE_NAME_PATTERN})`: ([^\t]+)$")
        message(FATAL_ERROR "${readme}:${number}: not a line \"- `<case>`: <sentence>\"")
    endif()
    set(case "${CMAKE_MATCH_1}")
    string(LENGTH "${case}: " skip)
    math(EXPR skip "${skip} + 4")  # "- `" and "`"
    string(SUBSTRING "${line}" ${skip} -1 sentence)
    set(${text_variable} "${text}" PARENT_SCOPE)
    set(${number_variable} "${number}" PARENT_SCOPE)
    set(${case_variable} "${case}" PARENT_SCOPE)
    set(${sentence_variable} "${sentence}" PARENT_SCOPE)
endfunction()

# read_case_sentences(<folder> <cases> <variable>)
#
# Reads <folder>/README.md: a line "- `<case>`: <sentence>" for each of the
# cases and nothing else. Sets <variable> to the cases in its order, and the
# global property GOLDEN_WHY_<folder>/<case> to each sentence.
function(read_case_sentences folder cases variable)
    set(readme "${GOLDEN_DIR}/${folder}/README.md")
    if(NOT EXISTS "${readme}")
        message(FATAL_ERROR "${readme} is missing: a line per case, \"- `<case>`: \" and a "
                            "sentence saying what the case shows and why")
    endif()
    read_case_file("${readme}" text)
    set(ordered "")
    set(number 0)
    while(NOT text STREQUAL "")
        take_sentence_line(text number "${readme}" case sentence)
        if(NOT case IN_LIST cases)
            message(FATAL_ERROR "${readme}:${number}: ${case} is no case of this folder")
        elseif(case IN_LIST ordered)
            message(FATAL_ERROR "${readme}:${number}: ${case} has a line already")
        endif()
        list(APPEND ordered "${case}")
        set_property(GLOBAL PROPERTY "GOLDEN_WHY_${folder}/${case}" "${sentence}")
    endwhile()
    foreach(case IN LISTS cases)
        if(NOT case IN_LIST ordered)
            message(FATAL_ERROR "${readme}: the case ${case} has no line")
        endif()
    endforeach()
    set(${variable} "${ordered}" PARENT_SCOPE)
endfunction()

# read_flush_causes(<header variable> <rows variable> <in-files variable>)
#
# Reads FLUSH_CAUSES_FILE, after checking every line: sets the header
# variable to its header line, the rows variable to the text of its other
# lines (for take_line: a sentence may hold a semicolon, which would split a
# list), and the in-files variable to the causes a .flush file may carry.
function(read_flush_causes header_variable rows_variable in_files_variable)
    read_case_file("${FLUSH_CAUSES_FILE}" text)
    take_line(text header)
    list(JOIN FLUSH_CAUSE_FIELDS "\t" expected)
    if(NOT header STREQUAL expected)
        message(FATAL_ERROR "${FLUSH_CAUSES_FILE}:1: the header must be ${expected}")
    endif()
    set(rows "${text}")
    set(in_files "")
    set(number 1)
    while(NOT text STREQUAL "")
        take_line(text line)
        math(EXPR number "${number} + 1")
        if(NOT line MATCHES
           "^([a-z]+)\t([A-Z])\t(yes|no)\t(yes|no)\t[^\t]+\t[^\t]+\t[^\t]+\t[^\t]+$")
            message(FATAL_ERROR "${FLUSH_CAUSES_FILE}:${number}: not a cause (lowercase), its "
                                "letter (a capital), yes or no twice, a label and a sentence, "
                                "and the label and the sentence in Polish")
        endif()
        if(CMAKE_MATCH_3 STREQUAL "yes")
            list(APPEND in_files "${CMAKE_MATCH_1}")
        endif()
    endwhile()
    set(${header_variable} "${header}" PARENT_SCOPE)
    set(${rows_variable} "${rows}" PARENT_SCOPE)
    set(${in_files_variable} "${in_files}" PARENT_SCOPE)
endfunction()

# check_flush_marks(<file>)
#
# Stops the configure step, naming the file, where a .flush file has a mark
# <flush:...> whose cause a .flush file may not carry.
function(check_flush_marks file)
    read_flush_causes(header rows causes)
    read_case_file("${file}" text)
    string(REGEX MATCHALL "<flush:[^>;\n]*>" marks "${text}")
    foreach(mark IN LISTS marks)
        string(REGEX REPLACE "^<flush:(.*)>$" "\\1" cause "${mark}")
        if(NOT cause IN_LIST causes)
            list(JOIN causes ", " known)
            message(FATAL_ERROR "${file} has the mark ${mark}, whose cause a .flush file "
                                "cannot give: the causes are ${known} (${FLUSH_CAUSES_FILE})")
        endif()
    endforeach()
endfunction()

# check_variant_file(<folder>/<case> <variant> <kind>)
#
# A variant's file must say something of its own: it must differ from the
# file it stands for on its build, the next variant's file of the same kind
# there (CASE_VARIANT_BUILD_<variant>), else the common file (an absent .err
# is empty, an absent .code is 0). So a variant may say again what the common
# file says, where a variant after it says otherwise.
function(check_variant_file case variant kind)
    set(file "${case}.${variant}.${kind}")
    set(after ${CASE_VARIANT_BUILD_${variant}})
    list(REMOVE_ITEM after "${variant}")
    case_file("${case}" "${kind}" other other_variant ${after})
    if(NOT other)
        set(other "${case}.${kind}")
    endif()
    case_file_text("${file}" "${kind}" specific)
    case_file_text("${other}" "${kind}" text)
    if(specific STREQUAL text)
        message(FATAL_ERROR "${file} says what ${other} says, which it stands for on its "
                            "build: remove it")
    endif()
endfunction()

# The text of a case's file as it counts: an absent file is empty, or 0 for
# an exit status, and an exit status is a number whatever space surrounds it.
function(case_file_text file kind variable)
    set(text "")
    if(kind STREQUAL "code")
        set(text 0)
    endif()
    if(EXISTS "${file}")
        read_case_file("${file}" text)
    endif()
    if(kind STREQUAL "code")
        string(STRIP "${text}" text)
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
endfunction()

# case_file(<folder>/<case> <kind> <variable> <variant variable> [<variant>...])
#
# Sets <variable> to the file of that kind that applies: the first of the
# variants' own files that exists, else the common file; empty where the case
# has none. Sets <variant variable> to the variant whose file it is, empty
# for the common file.
function(case_file case kind variable variant_variable)
    foreach(variant IN LISTS ARGN)
        if(EXISTS "${case}.${variant}.${kind}")
            set(${variable} "${case}.${variant}.${kind}" PARENT_SCOPE)
            set(${variant_variable} "${variant}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${variant_variable} "" PARENT_SCOPE)
    if(EXISTS "${case}.${kind}")
        set(${variable} "${case}.${kind}" PARENT_SCOPE)
    else()
        set(${variable} "" PARENT_SCOPE)
    endif()
endfunction()
