# Checks that every program of the build links the standard library it was
# built for: each program's executable in the manifest must name SONAME
# among the shared libraries it needs.
#
#   cmake -DMANIFEST=<manifest.tsv> -DREADELF=<readelf> -DSONAME=<libc++.so.1>
#         -P links_library.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/manifest.cmake)
read_manifest("${MANIFEST}" program)
foreach(name IN LISTS MANIFEST_program)
    set(executable "${MANIFEST_program_${name}_executable}")
    execute_process(COMMAND "${READELF}" -d "${executable}" OUTPUT_VARIABLE dynamic
                    RESULT_VARIABLE failed)
    string(FIND "${dynamic}" "Shared library: [${SONAME}]" at)
    if(failed OR at EQUAL -1)
        message(FATAL_ERROR "${name} does not link ${SONAME}:\n${dynamic}")
    endif()
endforeach()
