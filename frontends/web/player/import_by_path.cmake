# Copies spessasynth_core's module (IN) to OUT with its import of the Ogg
# Vorbis decoder by path, ./stb-vorbis.js beside it, instead of by package
# name: the page's render worker imports the module too, and a worker takes
# no import map.
file(READ ${IN} text)
string(REPLACE "from \"stb-vorbis\"" "from \"./stb-vorbis.js\"" by_path "${text}")
if(by_path STREQUAL text)
  message(FATAL_ERROR "${IN} no longer imports stb-vorbis by name: see ${CMAKE_CURRENT_LIST_FILE}")
endif()
file(WRITE ${OUT}.new "${by_path}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
