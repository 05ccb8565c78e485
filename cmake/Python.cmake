# find_python_importing(<variable> MODULES <module>...)
#
# Sets <variable> to the command that runs the first Python 3 that imports
# every module: the python3 first on the PATH, then Debian's /usr/bin/python3,
# which is the one that sees Debian's python3-* packages where another Python
# (a pyenv install, say) comes first on the PATH. The command runs it with the
# project's own modules, lib/python/, on its PYTHONPATH. Empty when neither
# Python imports them all.
function(find_python_importing variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES")
    find_program(on_path NAMES python3 NO_CACHE)
    list(JOIN arg_MODULES ", " modules)
    set(found "")
    foreach(candidate IN ITEMS ${on_path} /usr/bin/python3)
        execute_process(COMMAND ${candidate} -c "import ${modules}"
                        RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
        if(NOT failed)
            set(found ${CMAKE_COMMAND} -E env PYTHONPATH=${LIB_PYTHON_DIR} ${candidate})
            break()
        endif()
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()
