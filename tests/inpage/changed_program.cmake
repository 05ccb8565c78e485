# Proves that the in-page lane compares what the program it compiled does:
# the case passes on the program's module and fails on the module of the
# same program with one string literal changed, saying that standard output
# differs.
#
#   cmake -DLAUNCHER=<command> -DPROGRAM=<module> -DCHANGED=<module>
#         -DOUT=<file> -DERR=<file> -DWORK=<folder> -P changed_program.cmake
set(runner ${CMAKE_CURRENT_LIST_DIR}/../run_case.cmake)
foreach(module IN ITEMS PROGRAM CHANGED)
    execute_process(COMMAND ${CMAKE_COMMAND} "-DPROGRAM=${${module}}" "-DOUT=${OUT}"
                            "-DERR=${ERR}" -DTIMEOUT=30 "-DLAUNCHER=${LAUNCHER}"
                            "-DACTUAL=${WORK}/${module}" -P ${runner}
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    set(said_${module} "${said}")
    set(status_${module} "${status}")
endforeach()
if(NOT status_PROGRAM EQUAL 0)
    message(FATAL_ERROR "the unchanged program must pass its case; it said:\n${said_PROGRAM}")
endif()
string(FIND "${said_CHANGED}" "standard out differs" named)
if(status_CHANGED EQUAL 0 OR named EQUAL -1)
    message(FATAL_ERROR "the changed program must fail its case with standard output "
                        "differing; it said:\n${said_CHANGED}")
endif()
