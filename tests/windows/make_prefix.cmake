# Makes the wine prefix that the Windows tests run in (WINEPREFIX, set by the
# test), or brings an existing one up to date, and waits until wine has
# finished writing it.
#
#   cmake -DWINE=<wine64> -DPREFIX=<folder> -P make_prefix.cmake
#
# The folder must be the test's WINEPREFIX: a prefix made elsewhere would
# leave each test to make its own, side by side.
if(NOT "$ENV{WINEPREFIX}" STREQUAL "${PREFIX}")
    message(FATAL_ERROR "WINEPREFIX is '$ENV{WINEPREFIX}', not ${PREFIX}")
endif()
execute_process(COMMAND "${WINE}" wineboot --init RESULT_VARIABLE failed
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed)
    message(FATAL_ERROR "wine64 wineboot --init failed (${failed}):\n${said}")
endif()
# The registry reaches the prefix's files when wine's server ends, a few
# seconds after its last program; wineserver -w waits for that.
get_filename_component(folder "${WINE}" DIRECTORY)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS "${folder}" NO_DEFAULT_PATH)
if(NOT WINESERVER)
    message(FATAL_ERROR "no wineserver beside ${WINE}")
endif()
execute_process(COMMAND "${WINESERVER}" -w)
if(NOT EXISTS "${PREFIX}/system.reg")
    message(FATAL_ERROR "wine64 wineboot --init made no ${PREFIX}/system.reg:\n${said}")
endif()
