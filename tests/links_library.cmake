# Checks that every program of the build links the standard library it was
# built for: each executable of programs.tsv must name SONAME among the
# shared libraries it needs.
#
#   cmake -DLIST=<programs.tsv> -DREADELF=<readelf> -DSONAME=<libc++.so.1>
#         -P links_library.cmake
file(STRINGS "${LIST}" lines)
foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" fields "${line}")
    list(GET fields 0 name)
    list(GET fields 2 executable)
    execute_process(COMMAND "${READELF}" -d "${executable}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE failed)
    string(FIND "${dynamic}" "Shared library: [${SONAME}]" at)
    if(failed OR at EQUAL -1)
        message(FATAL_ERROR "${name} does not link ${SONAME}:\n${dynamic}")
    endif()
endforeach()
