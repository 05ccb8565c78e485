# Stands in for the valgrind cases where valgrind is not installed. Fails when
# REQUIRE_VALGRIND is set in the environment (the valgrind workflow sets it);
# otherwise reports the cases as not run, which CTest counts as skipped.
set(package "valgrind is not installed. It comes in the Debian package valgrind:\n"
            "    apt-get install valgrind\n")
if(DEFINED ENV{REQUIRE_VALGRIND})
    message(FATAL_ERROR ${package})
endif()
message(${package} "The valgrind cases were not run.")
