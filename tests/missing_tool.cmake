# Stands in for the tests that missing tools would run.
#
#   cmake -DPACKAGES=<Debian packages> -DWHAT=<the tests>
#         -DREQUIRED_BY=<variable> -P missing_tool.cmake
#
# Fails when the environment variable REQUIRED_BY is set (the workflow that
# exists to run those tests sets it); otherwise reports them as not run, which
# the test's SKIP_REGULAR_EXPRESSION turns into a skipped test.
set(missing "Not installed: the Debian packages ${PACKAGES}:\n"
            "    apt-get install ${PACKAGES}\n")
if(DEFINED ENV{${REQUIRED_BY}})
    message(FATAL_ERROR ${missing} "${WHAT} cannot run without them.")
endif()
message(${missing} "${WHAT} were not run.")
