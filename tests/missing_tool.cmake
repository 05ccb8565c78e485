# Stands in for the tests that a missing tool would run.
#
#   cmake -DTOOL=<tool> -DPACKAGE=<Debian package> -DWHAT=<the tests>
#         -DREQUIRED_BY=<variable> -P missing_tool.cmake
#
# Fails when the environment variable REQUIRED_BY is set (the workflow that
# exists to run those tests sets it); otherwise reports them as not run, which
# the test's SKIP_REGULAR_EXPRESSION turns into a skipped test.
set(package "${TOOL} is not installed. It comes in the Debian package ${PACKAGE}:\n"
            "    apt-get install ${PACKAGE}\n")
if(DEFINED ENV{${REQUIRED_BY}})
    message(FATAL_ERROR ${package} "${WHAT} cannot run without it.")
endif()
message(${package} "${WHAT} were not run.")
