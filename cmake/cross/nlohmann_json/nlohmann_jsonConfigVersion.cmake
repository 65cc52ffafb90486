include(${CMAKE_CURRENT_LIST_DIR}/../host_headers.cmake)
vortan_header_version(/usr/include/nlohmann/detail/abi_macros.hpp
                      NLOHMANN_JSON_VERSION
                      PACKAGE_VERSION)
vortan_accept_version()
