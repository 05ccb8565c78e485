# Installs the build into a fresh prefix and checks a learner's correct copy
# of grades_raw with the installed sprawdz, from a folder outside the source
# tree and the build: every case must pass, read from the installed data.
# The prefix is closed to every other user, as a folder in /root is: the
# programs' users of their own, as root, must need nothing in it.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<folder> -DSOURCE=<file.cpp>
#         -P check_installed.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file IN ITEMS share/polskie-programy/manifest.tsv share/polskie-programy/valgrind.supp
                      share/polskie-programy/programs/grades/statistics.hpp)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "the install has no ${file}")
    endif()
endforeach()
# The installed manifest names no file of the source tree or the build.
file(READ "${PREFIX}/share/polskie-programy/manifest.tsv" manifest)
get_filename_component(source_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
string(FIND "${manifest}" "${source_root}/tests/golden" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the installed manifest still names the source tree's golden cases")
endif()
file(CHMOD "${PREFIX}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(MAKE_DIRECTORY "${PREFIX}/learner")
configure_file("${SOURCE}" "${PREFIX}/learner/main.cpp" COPYONLY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_MESSAGES LANG=pl_PL.UTF-8
                        "${PREFIX}/bin/sprawdz" grades_raw main.cpp
                WORKING_DIRECTORY "${PREFIX}/learner"
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output MATCHES "\n25 z 25 przypadków zgodnych\n")
    message(FATAL_ERROR "the installed sprawdz exited with ${status}:\n${output}\n${errors}")
endif()
