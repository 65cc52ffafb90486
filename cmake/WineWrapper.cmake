# The Windows programs that the tests also run, under Wine (empty: none;
# scripts/windows.sh builds them), and what runs them: VORTAN_WINE, a
# wrapper that starts wine, VORTAN_WINESERVER and the prefix the tests make,
# VORTAN_WINE_PREFIX.
set(VORTAN_WINDOWS_PROGRAMS "" CACHE PATH
    "Folder of the Windows programs to test under Wine")
if(VORTAN_WINDOWS_PROGRAMS)
  find_program(VORTAN_WINE_PROGRAM wine REQUIRED)
  find_program(VORTAN_WINESERVER wineserver REQUIRED)
  find_program(VORTAN_SETARCH setarch REQUIRED)
  set(VORTAN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  # Wine started with the address space laid out as without randomisation:
  # now and then a randomised layout has taken the fixed address that Wine
  # maps its shared user data at, and the program does not start at all
  # ("failed to map the shared user data", status 1, said only in Wine's
  # debug output).
  set(VORTAN_WINE ${CMAKE_BINARY_DIR}/wine-fixed-layout)
  file(CONFIGURE OUTPUT ${VORTAN_WINE} CONTENT
       "#!/bin/sh\nexec \"${VORTAN_SETARCH}\" -R \"${VORTAN_WINE_PROGRAM}\" \"$@\"\n"
       @ONLY)
  file(CHMOD ${VORTAN_WINE} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
