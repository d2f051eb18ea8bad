# What the tests and benchmarks need beyond the build itself (GoogleTest, libpng, pngcheck,
# gettext's programs, lintian, Wine, ...). examples/run.sh installs only what the build needs, so
# each of these is looked for where it is used: where it is missing, configuring says which Debian
# package gives it and leaves out what needs it. With AGITOOLS_REQUIRE_TEST_TOOLS (./test.sh
# configures every build so, after installing every such package) a missing one stops the
# configuration instead, and a test that finds it cannot run here fails rather than being
# skipped: no test is left out there unnoticed.
option(AGITOOLS_REQUIRE_TEST_TOOLS
       "Fail where a program or library that a test needs is missing, and fail tests that skip" OFF)

# agitools_test_needs(<variable> PACKAGES <Debian packages...> FOR <what needs it>)
# Called after the find_* call that set <variable> (a path, or a <Name>_FOUND): where it is false,
# says so, naming the package, or stops the configuration with AGITOOLS_REQUIRE_TEST_TOOLS. The
# caller then leaves out the tests that need it (a benchmark is built all the same: its run says
# which program it lacks). The packages missing are listed again at the end of the
# configuration, in one line to install them with.
function(agitools_test_needs variable)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOR" "PACKAGES")
    if(${variable})
        return()
    endif()
    list(JOIN arg_PACKAGES " " packages)
    set(text "Missing for ${arg_FOR}: Debian's ${packages} (${variable} is not set)")
    if(AGITOOLS_REQUIRE_TEST_TOOLS)
        message(FATAL_ERROR "${text}. AGITOOLS_REQUIRE_TEST_TOOLS is on: install it, as "
                            "./test.sh does.")
    endif()
    message(STATUS "${text}")
    set_property(GLOBAL APPEND PROPERTY agitools_missing_test_packages ${arg_PACKAGES})
endfunction()

# agitools_find_test_program(<variable> <program name> PACKAGES <Debian packages...> FOR <what>)
# find_program, then agitools_test_needs: <variable> holds the program's path, or is false.
function(agitools_find_test_program variable name)
    find_program(${variable} ${name})
    agitools_test_needs(${variable} ${ARGN})
endfunction()

# The line that installs every package found missing, at the end of the configuration.
function(agitools_report_missing_test_packages)
    get_property(packages GLOBAL PROPERTY agitools_missing_test_packages)
    if(packages)
        list(REMOVE_DUPLICATES packages)
        list(JOIN packages " " packages)
        message(STATUS "Some tests or benchmarks cannot run. To run them all, install: "
                       "scripts/install-packages ${packages}")
    endif()
endfunction()
