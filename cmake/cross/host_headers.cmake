# Header-only packages of the build machine for the cross builds (MinGW-w64
# and emscripten). Their headers are copied into the build tree so that the
# cross compiler sees them and none of the host's other headers (adding
# /usr/include would put the host's C library in place of the target's).
#
# vortan_host_headers(<target> <folder under /usr/include>) defines the
# imported interface target <target> over a copy of that folder.
function(vortan_host_headers target folder)
  if(TARGET ${target})
    return()
  endif()
  set(copy ${CMAKE_BINARY_DIR}/host-headers)
  file(COPY /usr/include/${folder} DESTINATION ${copy})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
                        INTERFACE_INCLUDE_DIRECTORIES ${copy})
endfunction()

# The version that a header defines as <macro> "x.y.z" or in three macros
# <macro>_MAJOR, _MINOR and _PATCH.
function(vortan_header_version header macro out)
  file(READ ${header} text)
  if(text MATCHES "#define ${macro} \"([0-9.]+)\"")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(text MATCHES "#define ${macro}_MAJOR ([0-9]+)[^#]*#define ${macro}_MINOR ([0-9]+)[^#]*#define ${macro}_PATCH ([0-9]+)")
    set(${out} ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3} PARENT_SCOPE)
  else()
    set(${out} 0 PARENT_SCOPE)
  endif()
endfunction()

# Any version at least the one asked for is taken.
macro(vortan_accept_version)
  if(PACKAGE_FIND_VERSION AND PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
  else()
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
  endif()
endmacro()
