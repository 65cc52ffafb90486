# The folder layering. Every library and program belongs to the folder of
# the CMakeLists.txt that defines it (the root's own targets, such as
# vortan_core, belong to none). A folder may include the headers of the
# folders whose targets it links (directly, or through their public links),
# and of no other. vortan_check_folder_layers() works out what each folder
# may include from the links as declared, refuses a cycle between folders
# when configuring, and adds the build step that checks every #include "..."
# line against it (cmake/check_includes.cmake), so a wrong include fails the
# build.

# vortan_folder_target(<target>): <target> is built from the folder of the
# calling CMakeLists.txt. Not needed: vortan_check_folder_layers() registers
# every library and program; kept for CMakeLists.txt files that call it.
function(vortan_folder_target target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(TARGET ${target} PROPERTY VORTAN_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VORTAN_FOLDER_TARGETS ${target})
  set_property(GLOBAL APPEND PROPERTY VORTAN_FOLDERS ${folder})
endfunction()

# Registers the libraries and programs of dir and of the folders below it.
function(_vortan_register_directory dir)
  if(NOT dir STREQUAL PROJECT_SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(registered ${target} VORTAN_FOLDER)
      if(type MATCHES "LIBRARY$|^EXECUTABLE$" AND NOT registered)
        set_property(TARGET ${target} PROPERTY VORTAN_FOLDER ${folder})
        set_property(GLOBAL APPEND PROPERTY VORTAN_FOLDER_TARGETS ${target})
        set_property(GLOBAL APPEND PROPERTY VORTAN_FOLDERS ${folder})
      endif()
    endforeach()
  endif()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    _vortan_register_directory(${subdirectory})
  endforeach()
endfunction()

# The folders whose headers a target that links <links> may reach: those of
# the linked targets and, through their public links, of what they link.
function(_vortan_reached_folders links out)
  set(reached)
  set(pending ${links})
  set(seen)
  while(pending)
    list(POP_FRONT pending item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(folder ${item} VORTAN_FOLDER)
    if(folder)
      list(APPEND reached ${folder})
    endif()
    get_target_property(public ${item} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND pending ${public})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES reached)
  set(${out} ${reached} PARENT_SCOPE)
endfunction()

function(vortan_check_folder_layers)
  _vortan_register_directory(${PROJECT_SOURCE_DIR})
  get_property(targets GLOBAL PROPERTY VORTAN_FOLDER_TARGETS)
  get_property(folders GLOBAL PROPERTY VORTAN_FOLDERS)
  list(REMOVE_DUPLICATES folders)
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    set(allowed_${id})
  endforeach()
  foreach(target ${targets})
    get_target_property(folder ${target} VORTAN_FOLDER)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    if(NOT links)
      set(links)
    endif()
    _vortan_reached_folders("${links}" reached)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(APPEND allowed_${id} ${reached})
    # The links as written, by folder (a target of no folder by its name).
    foreach(link ${links})
      if(TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        get_target_property(link_folder ${link} VORTAN_FOLDER)
        if(link_folder AND NOT link_folder STREQUAL folder)
          list(APPEND direct_${id} ${link_folder})
        elseif(NOT link_folder AND NOT imported)
          list(APPEND direct_${id} ${link})
        endif()
      endif()
    endforeach()
  endforeach()

  # The graph as declared, for README.md (Layout).
  set(graph "")
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    if(direct_${id})
      list(REMOVE_DUPLICATES direct_${id})
      list(JOIN direct_${id} ", " linked)
      string(APPEND graph "${folder} -> ${linked}\n")
    else()
      string(APPEND graph "${folder}\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/folder_graph.txt CONTENT "${graph}" @ONLY)

  # Whole closure of the folder graph, to find cycles.
  set(layers "# Written by cmake/FolderLayers.cmake: folder -> folders it may include.\n")
  set(cycles)
  foreach(folder ${folders})
    string(MAKE_C_IDENTIFIER "${folder}" id)
    list(REMOVE_DUPLICATES allowed_${id})
    list(REMOVE_ITEM allowed_${id} ${folder})
    set(closure ${allowed_${id}})
    set(pending ${closure})
    while(pending)
      list(POP_FRONT pending next)
      string(MAKE_C_IDENTIFIER "${next}" next_id)
      foreach(further ${allowed_${next_id}})
        if(NOT further IN_LIST closure)
          list(APPEND closure ${further})
          list(APPEND pending ${further})
        endif()
      endforeach()
    endwhile()
    if(folder IN_LIST closure)
      list(APPEND cycles ${folder})
    endif()
    list(SORT allowed_${id})
    string(APPEND layers "set(VORTAN_ALLOWED_${id} \"${allowed_${id}}\")\n")
  endforeach()
  if(cycles)
    message(FATAL_ERROR "Folders that depend on themselves through their "
                        "links: ${cycles}")
  endif()
  list(SORT folders)
  string(APPEND layers "set(VORTAN_FOLDERS \"${folders}\")\n")
  set(layers_file ${PROJECT_BINARY_DIR}/folder_layers.cmake)
  file(CONFIGURE OUTPUT ${layers_file} CONTENT "${layers}" @ONLY)

  set(sources)
  foreach(folder ${folders})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
         ${PROJECT_SOURCE_DIR}/${folder}/*.in)
    list(APPEND sources ${found})
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
  set(stamp ${PROJECT_BINARY_DIR}/folder_layers.checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
            -DLAYERS=${layers_file} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${sources} ${layers_file} ${script}
    COMMENT "Checking the includes between folders"
    VERBATIM)
  add_custom_target(check_folder_layers ALL DEPENDS ${stamp})
endfunction()
