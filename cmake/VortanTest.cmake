# vortan_add_test(<target> <source>...
#                 [LINKS <library>...]
#                 [PROGRAMS <program>...]
#                 [DEFINES <NAME=value>...]
#                 [DISCOVERY <option>...]
#                 [WINE <filter>])
#
# Adds the GoogleTest program <target> built from the sources, linked with
# the tests' helpers (vortan_test_support), GoogleTest's main() and LINKS,
# and registers each of its tests with CTest.
#   PROGRAMS   the project's programs the tests run (vortan, patbank, vort,
#              make_demo): each is built before the tests, and its path is
#              the define <PROGRAM>_PROGRAM (VORTAN_PROGRAM, MAKE_DEMO_PROGRAM).
#              Other programs and files the tests use come as DEFINES, named
#              the same way (PYTHON_PROGRAM="...").
#   DISCOVERY  more options of gtest_discover_tests (DISCOVERY_MODE PRE_TEST,
#              PROPERTIES TIMEOUT 600, ...).
#   WINE       with a Windows build to test (VORTAN_WINDOWS_PROGRAMS), the
#              tests matching this --gtest_filter are registered a second
#              time, as "wine.<test>", with VORTAN_WINDOWS_PROGRAMS in their
#              environment, after the Wine prefix is made.
#
# Example:
#   vortan_add_test(accomp_e2e_tests backing_song_e2e_test.cpp
#                   PROGRAMS vortan WINE "*")
function(vortan_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
                        "WINE" "LINKS;PROGRAMS;DEFINES;DISCOVERY")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${arg_LINKS} vortan_test_support
                        GTest::gtest_main)
  foreach(program ${arg_PROGRAMS})
    string(TOUPPER "${program}_PROGRAM" define)
    target_compile_definitions(${target} PRIVATE
                               ${define}="$<TARGET_FILE:${program}>")
    add_dependencies(${target} ${program})
  endforeach()
  target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
  gtest_discover_tests(${target} ${arg_DISCOVERY})
  if(DEFINED arg_WINE AND VORTAN_WINDOWS_PROGRAMS)
    gtest_discover_tests(${target} TEST_PREFIX "wine." TEST_FILTER "${arg_WINE}"
                         DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT
                                    "VORTAN_WINDOWS_PROGRAMS=${VORTAN_WINDOWS_PROGRAMS}"
                                    FIXTURES_REQUIRED wine TIMEOUT 600)
  endif()
endfunction()
