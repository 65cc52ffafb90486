# CLI11 (Debian's libcli11-dev) for the cross build.
include(${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake)
vortan_host_headers(CLI11::CLI11 CLI)
