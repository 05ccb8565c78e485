# Stands in for the tests that missing tools would run.
#
#   cmake -DPACKAGES=<packages> -DWHAT=<the tests> [-DINSTALL=<commands>]
#         -DREQUIRED_BY=<variable> -P missing_tool.cmake
#
# Names the packages and how to install them: INSTALL's commands, or else
# apt-get's, for Debian packages. Fails when the environment variable
# REQUIRED_BY is set (the workflow that exists to run those tests sets it);
# otherwise reports them as not run, which the test's
# SKIP_REGULAR_EXPRESSION turns into a skipped test.
if(INSTALL)
    string(REPLACE "\\n" "\n" INSTALL "${INSTALL}")
    set(missing "Not installed: ${PACKAGES}. From the folder of the code:\n    ${INSTALL}\n")
else()
    set(missing "Not installed: the Debian packages ${PACKAGES}:\n"
                "    apt-get install ${PACKAGES}\n")
endif()
if(DEFINED ENV{${REQUIRED_BY}})
    message(FATAL_ERROR ${missing} "${WHAT} cannot run without them.")
endif()
message(${missing} "${WHAT} were not run.")
