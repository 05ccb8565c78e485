# Reads the build's manifest, manifest.tsv (written by write_manifest in
# cmake/Programs.cmake), in a CMake script: include() this file, then call
# read_manifest.
#
# read_manifest(<file> <kind>)
#
# Sets MANIFEST_<kind> to the first field of every record of that kind, in
# order (a program's name, a case's id), and for each record and each field
# that the manifest's "#<kind>" line names, MANIFEST_<kind>_<first field>_<field>
# to its value. Stops, saying why, when the file cannot be read or has no
# "#<kind>" line.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/Text.cmake)

function(read_manifest file kind)
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "cannot read the manifest ${file}")
    endif()
    # Taken apart with string operations only: a list field's semicolons would
    # split it in a CMake list.
    file(READ "${file}" text)
    set(fields "")
    set(records "")
    while(NOT text STREQUAL "")
        take_line(text line)
        string(APPEND line "\t")
        manifest_next_field(line first)
        if(first STREQUAL "#${kind}")
            while(NOT line STREQUAL "")
                manifest_next_field(line field)
                list(APPEND fields "${field}")
            endwhile()
        elseif(first STREQUAL kind)
            if(NOT fields)
                message(FATAL_ERROR "${file}: a ${kind} record before the #${kind} line")
            endif()
            set(id "")
            foreach(field IN LISTS fields)
                manifest_next_field(line value)
                if(id STREQUAL "")
                    set(id "${value}")
                    list(APPEND records "${id}")
                endif()
                set(MANIFEST_${kind}_${id}_${field} "${value}" PARENT_SCOPE)
            endforeach()
        endif()
    endwhile()
    if(NOT fields)
        message(FATAL_ERROR "${file} has no #${kind} line")
    endif()
    set(MANIFEST_${kind} "${records}" PARENT_SCOPE)
endfunction()

# Takes the first tab-ended field off the line.
macro(manifest_next_field line_variable field_variable)
    string(FIND "${${line_variable}}" "\t" manifest_tab)
    if(manifest_tab EQUAL -1)
        set(${field_variable} "")
        set(${line_variable} "")
    else()
        string(SUBSTRING "${${line_variable}}" 0 ${manifest_tab} ${field_variable})
        math(EXPR manifest_tab "${manifest_tab} + 1")
        string(SUBSTRING "${${line_variable}}" ${manifest_tab} -1 ${line_variable})
    endif()
endmacro()
