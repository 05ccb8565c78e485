# Proves that the precompiled header of a program's includes changes nothing
# of what it compiles to: compiles the program again without it and fails
# unless that module is the lane's module, byte for byte.
#
#   cmake -DNODE=<node> -DCOMPILE=<compile.mjs> -DCOMPILER=<folder>
#         -DMANIFEST=<manifest.tsv> -DPROGRAM=<name> -DMODULE=<module>
#         -DWITHOUT=<module to write> [-DWERROR=ON] -P same_module.cmake
set(werror "")
if(WERROR)
    set(werror --werror)
endif()
execute_process(COMMAND ${NODE} ${COMPILE} --compiler ${COMPILER} --manifest ${MANIFEST}
                        --program ${PROGRAM} --output ${WITHOUT} --no-preamble ${werror}
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} does not compile without the precompiled header:\n${said}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${MODULE} ${WITHOUT}
                RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${PROGRAM}: ${MODULE}, compiled with the precompiled header of its "
                        "includes, differs from ${WITHOUT}, compiled without it")
endif()
