# Checks every #include "..." line of the library folders against the
# folders each may include, as written by cmake/FolderLayers.cmake:
#   cmake -DSOURCE_DIR=<tree> -DLAYERS=<folder_layers.cmake> -DSTAMP=<file>
#         -P check_includes.cmake
# An include is looked up next to the including file first, then from the
# root of the tree; what is found in neither (a system header) is not
# checked. Touches STAMP when every include is allowed.
cmake_minimum_required(VERSION 3.25)
include(${LAYERS})

# The folder that owns path (relative to the tree): the longest library
# folder it lies in, or "" for none.
function(owner_of path out)
  set(best "")
  foreach(folder ${VORTAN_FOLDERS})
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    string(LENGTH "${best}" best_length)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${folder})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(folder ${VORTAN_FOLDERS})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp
       ${SOURCE_DIR}/${folder}/*.in)
  foreach(file ${files})
    owner_of(${file} file_owner)
    if(NOT file_owner STREQUAL folder)
      continue()  # a file of a library folder inside this one
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${SOURCE_DIR}/${file} lines
         REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1"
             included "${line}")
      if(EXISTS ${SOURCE_DIR}/${dir}/${included})
        file(RELATIVE_PATH target ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/${included})
      elseif(EXISTS ${SOURCE_DIR}/${included})
        set(target ${included})
      else()
        continue()
      endif()
      owner_of(${target} target_owner)
      if(target_owner STREQUAL folder OR target_owner IN_LIST VORTAN_ALLOWED_${id})
        continue()
      endif()
      string(REPLACE ";" ", " allowed "${VORTAN_ALLOWED_${id}}")
      # A folder that this build leaves out (audio without its libraries,
      # or a folder only one platform builds): the builds that have it check
      # its users.
      string(REGEX REPLACE "/.*" "" top "${target}")
      if(target_owner STREQUAL "" AND EXISTS ${SOURCE_DIR}/${top}/CMakeLists.txt
         AND NOT top IN_LIST VORTAN_FOLDERS)
        continue()
      endif()
      if(target_owner STREQUAL "")
        list(APPEND faults "${file}: includes ${included}, which belongs to no library folder")
      else()
        list(APPEND faults "${file}: includes ${included}, but ${folder} does not link ${target_owner} (it may include: ${allowed})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the folder layering:\n  ${text}")
endif()
file(TOUCH ${STAMP})
