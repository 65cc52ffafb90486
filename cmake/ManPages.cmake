# Man pages are installed compressed, as Debian keeps them: NAME.1.gz in
# the man1 folder, made at build time by gzip without a timestamp, so that
# the same source gives the same bytes.
find_program(VORTAN_GZIP gzip)

# Installs the man page source (section from its extension); DEPENDS names
# the targets that write a generated source.
function(vortan_install_man_page source)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  if(NOT VORTAN_GZIP)
    message(STATUS "gzip missing: ${source} is not installed")
    return()
  endif()
  get_filename_component(name ${source} NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section ${name})
  set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${VORTAN_GZIP} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source} ${arg_DEPENDS}
    VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
