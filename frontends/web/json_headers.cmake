# nlohmann-json is header only, so the browser build uses the system's copy:
# found through the host's package files, but with an include folder of its
# own, because the system's include folder also holds the host's C headers,
# which must not reach the WebAssembly compiler.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
find_package(nlohmann_json 3 REQUIRED)
get_target_property(json_include nlohmann_json::nlohmann_json
                    INTERFACE_INCLUDE_DIRECTORIES)
list(GET json_include 0 json_include)
set(own_json_include ${CMAKE_BINARY_DIR}/nlohmann_json/include)
file(MAKE_DIRECTORY ${own_json_include})
file(CREATE_LINK ${json_include}/nlohmann ${own_json_include}/nlohmann
     SYMBOLIC)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${own_json_include})
