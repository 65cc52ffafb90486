include(${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake)
vortan_header_version(/usr/include/CLI/Version.hpp CLI11_VERSION PACKAGE_VERSION)
vortan_accept_version()
