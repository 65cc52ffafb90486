# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` puts in place (the programs, their man pages, vort's
# shell completions and JSON schema, VORTANW's desktop entry) under /usr,
# with the demo captures in share/vortan/demo and the copyright and
# changelog Debian asks for in the documentation folder.
set(VORTAN_MAINTAINER "The vortan authors <vortan@users.noreply.example>")

# The demo's captures, written by the demo's generator at build time.
set(demo_captures ${PROJECT_BINARY_DIR}/demo-captures)
add_custom_command(
  OUTPUT ${demo_captures}/DEMO.EX
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_captures}
  COMMAND make_demo ${demo_captures}
  DEPENDS make_demo
  VERBATIM)
add_custom_target(demo_captures ALL DEPENDS ${demo_captures}/DEMO.EX)
install(DIRECTORY ${demo_captures}/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vortan/demo
        FILES_MATCHING PATTERN "*.EX")

configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
set(changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${VORTAN_GZIP} -9 -n -c ${PROJECT_BINARY_DIR}/debian/changelog >
          ${changelog}
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# vortan is linked statically on purpose (its start-up is much of a short
# run's time): the package says so to lintian.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME vortan)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VORTAN_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converter of pattern sequencer dumps to Standard MIDI Files")
# The extended description as the control file has it: lines of at most 80
# columns, "." for an empty line (CPack indents each line by one space).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A hardware pattern sequencer sends its memory as a bulk dump, captured"
  "into a file of hexadecimal text blocks. These programs decode the song's"
  "recorded tracks and its auto-accompaniment (sections, patterns, chords,"
  "tempos, repeats), play the stored patterns of the pattern libraries onto"
  "the song's chords, and write a Standard MIDI File and a readable text form."
  "."
  "vort is the command line (convert, library, info, patterns); vortan and"
  "patbank are the sequencer's own converter and pattern library builder,"
  "VORTANW its desktop program. Demo captures are in /usr/share/vortan/demo.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Folders as Debian has them: 0755, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
