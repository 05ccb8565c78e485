include(${CMAKE_CURRENT_LIST_DIR}/Text.cmake)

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
    set(found "")
    foreach(candidate IN ITEMS ${on_path} /usr/bin/python3)
        python_importing(${candidate} "${arg_MODULES}" interpreter)
        if(interpreter)
            set(found ${CMAKE_COMMAND} -E env PYTHONPATH=${LIB_PYTHON_DIR} ${interpreter})
            break()
        endif()
    endforeach()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()

# python_importing(<python> <modules> <variable>)
#
# Sets <variable> to the interpreter that <python> runs (its sys.executable)
# where it imports every one of the modules, else to nothing. Each Python is
# asked once a configure step about each module, and its answers are kept for
# the calls after: starting a Python costs most of the question, and the
# build asks for several sets of modules.
function(python_importing python modules variable)
    string(MAKE_C_IDENTIFIER "${python}" id)
    get_property(imports GLOBAL PROPERTY PYTHON_IMPORTS_${id})
    get_property(refuses GLOBAL PROPERTY PYTHON_REFUSES_${id})
    set(unknown "")
    foreach(module IN LISTS modules)
        if(module IN_LIST refuses)
            set(${variable} "" PARENT_SCOPE)
            return()
        elseif(NOT module IN_LIST imports)
            list(APPEND unknown ${module})
        endif()
    endforeach()
    if(unknown)
        string(CONCAT ask "import importlib, sys\nprint(sys.executable)\n"
               "for name in sys.argv[1:]:\n    try:\n        importlib.import_module(name)\n"
               "        print('+' + name)\n    except Exception:\n        print('-' + name)\n")
        execute_process(COMMAND ${python} -c "${ask}" ${unknown}
                        RESULT_VARIABLE failed OUTPUT_VARIABLE answers ERROR_QUIET)
        string(REPLACE "\n" ";" answers "${answers}")
        list(POP_FRONT answers interpreter)
        if(failed OR NOT interpreter)
            # No Python there to answer: it imports nothing.
            set(answers "")
            foreach(module IN LISTS unknown)
                list(APPEND answers -${module})
            endforeach()
        else()
            set_property(GLOBAL PROPERTY PYTHON_INTERPRETER_${id} "${interpreter}")
        endif()
        set(refused FALSE)
        foreach(answer IN LISTS answers)
            if(answer MATCHES "^\\+(.+)$")
                set_property(GLOBAL APPEND PROPERTY PYTHON_IMPORTS_${id} ${CMAKE_MATCH_1})
            elseif(answer MATCHES "^-(.+)$")
                set_property(GLOBAL APPEND PROPERTY PYTHON_REFUSES_${id} ${CMAKE_MATCH_1})
                set(refused TRUE)
            endif()
        endforeach()
        if(refused)
            set(${variable} "" PARENT_SCOPE)
            return()
        endif()
    endif()
    get_property(interpreter GLOBAL PROPERTY PYTHON_INTERPRETER_${id})
    set(${variable} "${interpreter}" PARENT_SCOPE)
endfunction()

# catalogue_editions(<variable> [HANDOUTS <variable>])
#
# Sets <variable> to the catalogue's editions, each the code of its language,
# and the HANDOUTS variable to the names of the handouts each prints, as
# lib/python/editions.py declares them for every reader: asked once a
# configure step, which that file is a dependency of.
function(catalogue_editions variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HANDOUTS" "")
    get_property(known GLOBAL PROPERTY CATALOGUE_EDITIONS SET)
    if(NOT known)
        # Any Python 3 reads the file: it imports nothing but the standard library.
        find_python_importing(python MODULES dataclasses)
        if(NOT python)
            message(FATAL_ERROR "The catalogue needs Python 3, from the Debian package python3:\n"
                                "    apt-get install python3")
        endif()
        # Two CMake lists, one per line.
        string(CONCAT ask "import editions\n" "print(';'.join(editions.EDITIONS))\n"
                          "print(';'.join(editions.HANDOUTS))\n")
        execute_process(COMMAND ${python} -c "${ask}"
                        OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
        take_line(lines editions)
        take_line(lines handouts)
        set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${LIB_PYTHON_DIR}/editions.py")
        set_property(GLOBAL PROPERTY CATALOGUE_EDITIONS "${editions}")
        set_property(GLOBAL PROPERTY CATALOGUE_HANDOUTS "${handouts}")
    endif()
    get_property(editions GLOBAL PROPERTY CATALOGUE_EDITIONS)
    set(${variable} "${editions}" PARENT_SCOPE)
    if(arg_HANDOUTS)
        get_property(handouts GLOBAL PROPERTY CATALOGUE_HANDOUTS)
        set(${arg_HANDOUTS} "${handouts}" PARENT_SCOPE)
    endif()
endfunction()
