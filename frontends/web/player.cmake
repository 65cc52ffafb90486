# What the page's player needs in the site, made at build time: the
# synthesiser's modules copied from the npm packages of player/ (installed
# by scripts/install-deps.sh) and the General MIDI sound font of Debian's
# timgm6mb-soundfont with its samples compressed (SF3: 2.6 MB for 6 MB),
# each with its licence. The page fetches them from the site itself, on the
# first Play.
set(player_modules ${CMAKE_CURRENT_SOURCE_DIR}/player/node_modules)
set(player_sound_font /usr/share/sounds/sf2/TimGM6mb.sf2)
foreach(needed ${player_modules}/spessasynth_lib/dist/index.js ${player_sound_font})
  if(NOT EXISTS ${needed})
    message(FATAL_ERROR "${needed} is missing: run scripts/install-deps.sh web")
  endif()
endforeach()

set(synth_dir ${site}/synth)
set(font_dir ${site}/sound-font)
find_program(NODE node REQUIRED)
find_program(OGGENC oggenc REQUIRED)
set(compressed_font ${CMAKE_CURRENT_BINARY_DIR}/TimGM6mb.sf3)
add_custom_command(OUTPUT ${compressed_font}
  COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/player/compress_sound_font.mjs
          ${player_sound_font} ${compressed_font}
  DEPENDS ${player_sound_font} ${CMAKE_CURRENT_SOURCE_DIR}/player/compress_sound_font.mjs
  COMMENT "Compressing the samples of the page's sound font")
add_custom_target(vortan_site_player ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${synth_dir} ${font_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_lib/dist/index.js ${synth_dir}/spessasynth_lib.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_lib/dist/spessasynth_processor.min.js
          ${synth_dir}/spessasynth_processor.min.js
  COMMAND ${CMAKE_COMMAND} -DIN=${player_modules}/spessasynth_core/dist/index.js
          -DOUT=${synth_dir}/spessasynth_core.js -P ${CMAKE_CURRENT_SOURCE_DIR}/player/import_by_path.cmake
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/stb-vorbis/dist/index.js ${synth_dir}/stb-vorbis.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_lib/LICENSE ${synth_dir}/LICENSE-spessasynth.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_core/LICENSE ${synth_dir}/LICENSE-spessasynth_core.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/stb-vorbis/LICENSE ${synth_dir}/LICENSE-stb-vorbis.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${compressed_font} ${font_dir}/TimGM6mb.sf3
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          /usr/share/doc/timgm6mb-soundfont/copyright ${font_dir}/copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          /usr/share/common-licenses/GPL-2 ${font_dir}/GPL-2.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_CURRENT_SOURCE_DIR}/player/sound-font-README.txt ${font_dir}/README.txt
  DEPENDS vortan_site ${compressed_font}
  COMMENT "Adding the synthesiser and the sound font to ${site}")
