# find_python_importing(<variable> MODULES <module>...)
#
# Sets <variable> to the command that runs the first Python 3 that imports
# every module: the python3 first on the PATH, then Debian's /usr/bin/python3,
# which is the one that sees Debian's python3-* packages where another Python
# (a pyenv install, say) comes first on the PATH. The command runs it with the
# project's own modules, lib/python/, on its PYTHONPATH, and names the
# interpreter itself (sys.executable), not a launcher such as pyenv's shim,
# which costs more than half a second on every start. Empty when neither
# Python imports them all.
function(find_python_importing variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "MODULES")
    find_program(on_path NAMES python3 NO_CACHE)
    list(JOIN arg_MODULES ", " modules)
    set(found "")
    foreach(candidate IN ITEMS ${on_path} /usr/bin/python3)
        execute_process(COMMAND ${candidate} -c "import ${modules}; import sys; print(sys.executable)"
                        RESULT_VARIABLE failed OUTPUT_VARIABLE interpreter
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT failed AND interpreter)
            set(found ${CMAKE_COMMAND} -E env PYTHONPATH=${LIB_PYTHON_DIR} ${interpreter})
            break()
        endif()
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()
