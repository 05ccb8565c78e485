include(${CMAKE_CURRENT_LIST_DIR}/Cases.cmake)

if(RUN_CLANG_TIDY)
    find_program(CLANG_TIDY_PROGRAM clang-tidy)
    if(NOT CLANG_TIDY_PROGRAM)
        message(FATAL_ERROR "RUN_CLANG_TIDY needs clang-tidy, from the Debian package clang-tidy:\n"
                            "    apt-get install clang-tidy")
    endif()
endif()

# How much address space the low-memory cases leave a program: enough to start
# and to refuse, far too little for the array they ask for.
set(LOW_MEMORY_ADDRESS_SPACE 1073741824)

# program_topic(<heading> POLISH <Polish heading>)
#
# Starts a topic: the programs declared after it, up to the next topic, are
# listed under <heading> in the catalogue's index, and under <Polish heading>
# in its Polish edition.
function(program_topic heading)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "POLISH" "")
    if(NOT arg_POLISH OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "program_topic(${heading}): give the heading in Polish, and only "
                            "that, after POLISH")
    endif()
    set_property(GLOBAL PROPERTY PROGRAM_TOPIC "${heading}")
    set_property(GLOBAL PROPERTY PROGRAM_TOPIC_PL "${arg_POLISH}")
endfunction()

# add_program(<folder> OUTPUT <stream|printf|none> [FEATURES <feature>...]
#             [CASES <golden folder>...] [LOW_MEMORY_CASES <golden folder>...]
#             [SAMPLE <golden folder>/<case>])
#
# Declares one program: <folder>/main.cpp builds into an executable named after
# the folder's last component (grades/grades_raw gives grades_raw), with the
# project's warnings, checked by clang-tidy when RUN_CLANG_TIDY is on.
# `cmake --install` puts it into bin/. OUTPUT says how the program writes:
# through std::cout, through printf and puts, or not at all. FEATURES names
# the C++ features it shows, for the catalogue's index; it belongs to the
# topic of the program_topic call before it.
#
# Its golden cases are those of the folders tests/golden/<folder>/ named by
# CASES (the program's own name when not given), and of those named by
# LOW_MEMORY_CASES, which run with the address space limited to
# LOW_MEMORY_ADDRESS_SPACE so that the program runs out of memory. SAMPLE is
# the case that shows the program best (<own folder>/run when not given): the
# tour types its input at the program's prompts and must show its .screen,
# and the catalogue shows it first.
function(add_program folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;SAMPLE" "FEATURES;CASES;LOW_MEMORY_CASES")
    if(NOT arg_OUTPUT MATCHES "^(stream|printf|none)$")
        message(FATAL_ERROR "add_program(${folder}): OUTPUT must be stream, printf or none")
    endif()
    get_filename_component(name "${folder}" NAME)
    add_executable(${name} ${folder}/main.cpp)
    # In the build folder itself, where the README runs it from.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}")
    target_link_libraries(${name} PRIVATE warnings)
    if(RUN_CLANG_TIDY)
        set_property(TARGET ${name} PROPERTY CXX_CLANG_TIDY "${CLANG_TIDY_PROGRAM}" --quiet)
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION bin)

    # The folder from the source root, as every reader names it.
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}")
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${folder}/README.md")
        message(FATAL_ERROR "${folder}/README.md is missing: say there what to notice in ${name}")
    endif()
    program_sources("${folder}" sources)

    if(NOT arg_CASES)
        set(arg_CASES ${name})
    endif()
    if(NOT arg_SAMPLE)
        set(arg_SAMPLE ${name}/run)
    endif()
    program_cases(${name} "${arg_CASES}" "${arg_LOW_MEMORY_CASES}" keys)
    if(NOT arg_SAMPLE IN_LIST keys)
        message(FATAL_ERROR "add_program(${folder}): its sample ${arg_SAMPLE} is none of its "
                            "cases (${keys})")
    endif()

    get_property(topic GLOBAL PROPERTY PROGRAM_TOPIC)
    get_property(topic_pl GLOBAL PROPERTY PROGRAM_TOPIC_PL)
    set_target_properties(${name} PROPERTIES PROGRAM_TOPIC_PL "${topic_pl}"

        PROGRAM_FOLDER "${folder}" PROGRAM_SOURCES "${sources}" PROGRAM_OUTPUT "${arg_OUTPUT}"
        PROGRAM_TOPIC "${topic}" PROGRAM_FEATURES "${arg_FEATURES}"
        PROGRAM_SAMPLE "${arg_SAMPLE}" GOLDEN_CASES "${keys}")
    set_property(GLOBAL APPEND PROPERTY PROGRAMS ${name})
endfunction()

# program_sources(<folder> <variable>)
#
# Sets <variable> to the program's sources from the source root, as every
# reader takes them from the manifest: <folder>/main.cpp, then the project's
# headers it includes ("..."). The source is a dependency of the configure
# step, so that an include added or removed reaches every reader.
function(program_sources folder variable)
    set(sources "${folder}/main.cpp")
    set(main "${PROJECT_SOURCE_DIR}/${folder}/main.cpp")
    file(STRINGS "${main}" includes REGEX "^#include \"")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${main}")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^#include \"([^\"]+)\".*$" "\\1" header "${include}")
        get_filename_component(header "${PROJECT_SOURCE_DIR}/${folder}/${header}" ABSOLUTE)
        file(RELATIVE_PATH header "${PROJECT_SOURCE_DIR}" "${header}")
        list(APPEND sources "${header}")
    endforeach()
    set(${variable} "${sources}" PARENT_SCOPE)
endfunction()

# program_cases(<name> <golden folders> <low-memory golden folders> <variable>)
#
# Reads the program's golden folders (cmake/Cases.cmake) and sets <variable>
# to the keys of their cases, <folder>/<case>, in order; keeps the address
# space of each case (LOW_MEMORY_ADDRESS_SPACE for those of the low-memory
# folders) for golden_case, and claims the folders for check_golden_folders.
# Two cases of one name stop the configure step, since they would give two
# tests one name.
function(program_cases name folders low_memory_folders variable)
    set(keys "")
    set(names "")
    foreach(golden IN LISTS folders low_memory_folders)
        read_golden_folder(${golden} cases)
        foreach(case IN LISTS cases)
            if(case IN_LIST names)
                message(FATAL_ERROR "${name} has two cases named ${case}: rename one, since "
                                    "its tests are named golden.${name}.<case>")
            endif()
            list(APPEND names ${case})
            list(APPEND keys ${golden}/${case})
            set(space "")
            if(golden IN_LIST low_memory_folders)
                set(space ${LOW_MEMORY_ADDRESS_SPACE})
            endif()
            set_property(GLOBAL PROPERTY GOLDEN_ADDRESS_SPACE_${golden}/${case} "${space}")
        endforeach()
        set_property(GLOBAL APPEND PROPERTY CLAIMED_GOLDEN_FOLDERS ${golden})
    endforeach()
    set(${variable} "${keys}" PARENT_SCOPE)
endfunction()

# check_golden_folders()
#
# Stops the configure step where a folder under tests/golden/ belongs to no
# program: a misspelt or forgotten folder would otherwise run nothing.
function(check_golden_folders)
    get_property(claimed GLOBAL PROPERTY CLAIMED_GOLDEN_FOLDERS)
    file(GLOB entries LIST_DIRECTORIES true RELATIVE "${GOLDEN_DIR}" CONFIGURE_DEPENDS
         "${GOLDEN_DIR}/*")
    foreach(entry IN LISTS entries)
        if(NOT entry IN_LIST claimed)
            message(FATAL_ERROR "tests/golden/${entry} belongs to no program: name it in the "
                                "program's add_program line, or name it after its program")
        endif()
    endforeach()
endfunction()

# golden_case(<folder>/<case> <prefix> [VARIANTS <variant>...])
#
# Sets <prefix>_name and the files of the case that apply on this build (or
# with the VARIANTS given, the most particular first), <prefix>_in, _out,
# _err, _code, _flush and _screen (empty where the case has none, but for
# _err: an empty file in the build folder, since a case without .err writes
# nothing to standard error), <prefix>_status (its exit status: the number in
# its .code, 0 where it has none), <prefix>_variants (the variants whose own
# files it takes, in the order of the kinds), <prefix>_anchor (the id of its block on its
# program's page), <prefix>_address_space (empty where the case runs without
# limit), <prefix>_why, its sentence, and <prefix>_why_pl, its sentence in
# Polish (empty where the folder has no README.pl.md). Every reader of a
# case takes these as they stand, through the manifest or from here. The
# files and the status are looked for once a configure step for each case
# and set of variants, and kept for the calls after: the helpers of the
# build, the tests and the manifest each ask for every case.
function(golden_case key prefix)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "VARIANTS")
    if(NOT DEFINED arg_VARIANTS)
        set(arg_VARIANTS ${GOLDEN_VARIANTS})
    endif()
    get_filename_component(name "${key}" NAME)
    set(${prefix}_name "${name}" PARENT_SCOPE)
    set(kept "GOLDEN_CASE ${key} ${arg_VARIANTS}")
    get_property(known GLOBAL PROPERTY "${kept}" SET)
    if(NOT known)
        set(case "${GOLDEN_DIR}/${key}")
        set(variants "")
        foreach(kind IN LISTS CASE_KINDS)
            case_file("${case}" ${kind} file variant ${arg_VARIANTS})
            if(variant AND NOT variant IN_LIST variants)
                list(APPEND variants ${variant})
            endif()
            if(kind STREQUAL "err" AND NOT file)
                # No .err: the case writes nothing to standard error.
                set(file "${PROJECT_BINARY_DIR}/empty.err")
                if(NOT EXISTS "${file}")
                    file(WRITE "${file}" "")
                endif()
            elseif(kind STREQUAL "code")
                case_file_text("${file}" code status)
                set_property(GLOBAL PROPERTY "${kept} status" "${status}")
            endif()
            set_property(GLOBAL PROPERTY "${kept} ${kind}" "${file}")
        endforeach()
        set_property(GLOBAL PROPERTY "${kept} variants" "${variants}")
        set_property(GLOBAL PROPERTY "${kept}" TRUE)
    endif()
    foreach(field IN LISTS CASE_KINDS ITEMS status variants)
        get_property(value GLOBAL PROPERTY "${kept} ${field}")
        set(${prefix}_${field} "${value}" PARENT_SCOPE)
    endforeach()
    string(REPLACE "/" "-" anchor "${key}")
    set(${prefix}_anchor "${anchor}" PARENT_SCOPE)
    get_property(space GLOBAL PROPERTY GOLDEN_ADDRESS_SPACE_${key})
    set(${prefix}_address_space "${space}" PARENT_SCOPE)
    get_property(why GLOBAL PROPERTY GOLDEN_WHY_${key})
    set(${prefix}_why "${why}" PARENT_SCOPE)
    get_property(why GLOBAL PROPERTY GOLDEN_WHY_PL_${key})
    set(${prefix}_why_pl "${why}" PARENT_SCOPE)
endfunction()

# golden_cases_with(<program> <kind> <variable> [FILES <variable>])
#
# Sets <variable> to the keys of the program's golden cases that have a file
# of that kind on this build (in, flush, screen ...), in the program's order,
# and the FILES variable to those files, in the same order.
function(golden_cases_with program kind variable)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "FILES" "")
    get_target_property(keys ${program} GOLDEN_CASES)
    set(found "")
    set(files "")
    foreach(key IN LISTS keys)
        golden_case(${key} case)
        if(case_${kind})
            list(APPEND found ${key})
            list(APPEND files ${case_${kind}})
        endif()
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
    if(arg_FILES)
        set(${arg_FILES} "${files}" PARENT_SCOPE)
    endif()
endfunction()

# write_manifest()
#
# Writes manifest.tsv into the build folder: what the build knows of its
# programs and their golden cases, for the tour, the tests, the catalogue and
# the benchmarks, which read it through lib/cpp/manifest.hpp,
# lib/python/manifest.py and cmake/manifest.cmake. Each record is a line of fields separated by tabs,
# the first naming its kind; the line "#<kind>" followed by the field names
# says what the fields of that kind are, so readers take them by name. A list
# is separated by semicolons; an empty field is none. Paths are absolute but
# for a program's folder and sources, which are from the source root.
#
#   program: name, folder, sources, output, executable, sample (its sample
#            case's id), input, screen (the sample's input and screen),
#            topic, features, notes (what to notice in it), exercises (none
#            where it has none), wasm (its WebAssembly build's script, none
#            without BUILD_WASM), topic_pl, notes_pl and exercises_pl (the
#            topic, README.pl.md and exercises.pl.md: the same in Polish,
#            none where the program has no such file)
#   build:   warnings (the options of the warnings target, which every
#            program is built with); one record
#   flush_cause: a cause of a flush, with the fields of tests/flush/causes.tsv
#            (cmake/Cases.cmake says what they are), in its order
#   case:    id (<program>.<case>, the suffix of its tests' names), program,
#            name, folder (its golden folder), key (<folder>/<case>), in, out,
#            err (an empty file where the case has no .err), code, flush,
#            screen, status (its exit status, 0 where it has
#            no .code), anchor (the id of its block on its program's page),
#            address_space, why (what the case shows), why_pl (the same in Polish),
#            wasm_out, wasm_err, wasm_code (the files its wasm test compares),
#            wasm_status (the exit status it expects) and wasm_variants (the
#            variants whose own files those are: none where they are the
#            common ones), all none without BUILD_WASM; windows_out,
#            windows_err, windows_code, windows_status and windows_variants,
#            the same for a Windows build (WINDOWS_VARIANTS), on every build;
#            inpage_out, inpage_err, inpage_code, inpage_status and
#            inpage_variants, the same for the in-page compiler
#            (INPAGE_VARIANTS), on every build
#
# Programs are in the order of their declaration; each program's cases in the
# order of its golden folders, each folder's cases in the order of its
# README.md.
function(write_manifest)
    set(program_fields name folder sources output executable sample input screen topic features
        notes exercises wasm topic_pl notes_pl exercises_pl)
    set(case_fields id program name folder key ${CASE_KINDS} status anchor address_space why
        why_pl wasm_out wasm_err wasm_code wasm_status wasm_variants windows_out windows_err
        windows_code windows_status windows_variants inpage_out inpage_err inpage_code
        inpage_status inpage_variants)
    list(JOIN program_fields "\t" header)
    set(text "#program\t${header}\n")
    list(JOIN case_fields "\t" header)
    string(APPEND text "#case\t${header}\n")
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    foreach(program IN LISTS programs)
        get_target_property(folder ${program} PROGRAM_FOLDER)
        get_target_property(sources ${program} PROGRAM_SOURCES)
        get_target_property(output ${program} PROGRAM_OUTPUT)
        get_target_property(sample ${program} PROGRAM_SAMPLE)
        get_target_property(keys ${program} GOLDEN_CASES)
        get_target_property(topic ${program} PROGRAM_TOPIC)
        get_target_property(features ${program} PROGRAM_FEATURES)
        get_target_property(topic_pl ${program} PROGRAM_TOPIC_PL)
        # The Polish versions of the texts, where they are.
        foreach(text IN ITEMS notes exercises)
            set(${text}_pl "")
        endforeach()
        if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/README.pl.md")
            set(notes_pl "${PROJECT_SOURCE_DIR}/${folder}/README.pl.md")
        endif()
        if(EXISTS "${PROJECT_SOURCE_DIR}/${folder}/exercises.pl.md")
            set(exercises_pl "${PROJECT_SOURCE_DIR}/${folder}/exercises.pl.md")
        endif()
        set(notes "${PROJECT_SOURCE_DIR}/${folder}/README.md")
        set(exercises "${PROJECT_SOURCE_DIR}/${folder}/exercises.md")
        if(NOT EXISTS "${exercises}")
            set(exercises "")
        endif()
        get_target_property(wasm ${program} WASM_SCRIPT)
        if(NOT wasm)
            set(wasm "")
        endif()
        golden_case(${sample} sample)
        string(APPEND text "program\t${program}\t${folder}\t${sources}\t${output}\t"
                           "$<TARGET_FILE:${program}>\t${program}.${sample_name}\t"
                           "${sample_in}\t${sample_screen}\t${topic}\t${features}\t${notes}\t"
                           "${exercises}\t${wasm}\t${topic_pl}\t${notes_pl}\t${exercises_pl}\n")
        foreach(key IN LISTS keys)
            golden_case(${key} case)
            get_filename_component(golden_folder "${key}" DIRECTORY)
            set(line "case\t${program}.${case_name}\t${program}\t${case_name}\t${golden_folder}\t${key}")
            foreach(field IN LISTS CASE_KINDS ITEMS status anchor address_space why why_pl)
                string(APPEND line "\t${case_${field}}")
            endforeach()
            set(wasm_out "")
            set(wasm_err "")
            set(wasm_code "")
            set(wasm_status "")
            set(wasm_variants "")
            if(BUILD_WASM)
                golden_case(${key} wasm VARIANTS ${WASM_VARIANTS})
            endif()
            string(APPEND line "\t${wasm_out}\t${wasm_err}\t${wasm_code}\t${wasm_status}"
                               "\t${wasm_variants}")
            golden_case(${key} windows VARIANTS ${WINDOWS_VARIANTS})
            string(APPEND line "\t${windows_out}\t${windows_err}\t${windows_code}"
                               "\t${windows_status}\t${windows_variants}")
            golden_case(${key} inpage VARIANTS ${INPAGE_VARIANTS})
            string(APPEND line "\t${inpage_out}\t${inpage_err}\t${inpage_code}"
                               "\t${inpage_status}\t${inpage_variants}")
            string(APPEND text "${line}\n")
        endforeach()
    endforeach()
    string(APPEND text "#build\twarnings\n"
                       "build\t$<TARGET_PROPERTY:warnings,INTERFACE_COMPILE_OPTIONS>\n")
    read_flush_causes(header rows causes)
    string(APPEND text "#flush_cause\t${header}\n")
    while(NOT rows STREQUAL "")
        take_line(rows row)
        string(APPEND text "flush_cause\t${row}\n")
    endwhile()
    file(GENERATE OUTPUT "${PROJECT_BINARY_DIR}/manifest.tsv" CONTENT "${text}")
endfunction()

# add_tour()
#
# Adds the target `tour`, which builds every program declared so far and runs
# them in turn, in the order of their declaration, each under a heading, in a
# pseudo-terminal (tour/tour.cpp).
function(add_tour)
    get_property(programs GLOBAL PROPERTY PROGRAMS)
    add_executable(tour_driver ${PROJECT_SOURCE_DIR}/tour/tour.cpp)
    target_include_directories(tour_driver PRIVATE ${LIB_CPP_DIR})
    target_link_libraries(tour_driver PRIVATE warnings util)
    add_custom_target(tour
        COMMAND tour_driver ${PROJECT_BINARY_DIR}/manifest.tsv
        COMMENT "The tour of the programs"
        USES_TERMINAL
        VERBATIM)
    add_dependencies(tour ${programs})
endfunction()
