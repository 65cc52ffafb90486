# The section names are listed once, in capture/section_kind.h
# (kSectionNames). What is not C++ takes them from the files made here when
# configuring, again whenever the header changes:
#   <build>/section-names.txt      one name a line, for the scripts and the
#                                  browser tests
#   <build>/vort-info.schema.json  vort info's JSON schema, from
#                                  docs/vort-info.schema.json.in
set(section_header ${PROJECT_SOURCE_DIR}/capture/section_kind.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${section_header})
file(READ ${section_header} section_text)
if(NOT section_text MATCHES "kSectionNames = {([^}]*)}")
  message(FATAL_ERROR "${section_header} lists no kSectionNames")
endif()
string(REGEX MATCHALL "\"[^\"]+\"" quoted_section_names "${CMAKE_MATCH_1}")

string(REPLACE "\"" "" section_names "${quoted_section_names}")
string(JOIN "\n" section_lines ${section_names})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/section-names.txt
     CONTENT "${section_lines}\n" @ONLY)

# As a JSON array: ["Intro", "Normal", ...].
string(JOIN ", " SECTION_NAMES_JSON ${quoted_section_names})
set(SECTION_NAMES_JSON "[${SECTION_NAMES_JSON}]")
configure_file(${PROJECT_SOURCE_DIR}/docs/vort-info.schema.json.in
               ${PROJECT_BINARY_DIR}/vort-info.schema.json @ONLY)
