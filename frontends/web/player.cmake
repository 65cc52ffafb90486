# What the page's player needs in the site, made at build time: the
# synthesiser's modules from the npm packages of player/ (installed by
# scripts/install-deps.sh) and the General MIDI sound font of Debian's
# timgm6mb-soundfont with its samples compressed (SF3: 2.6 MB for 6 MB),
# each with its licence. The page loads them on the first Play.
#
# A page opened from disk may load no module, worklet or worker from a
# file, and fetch nothing: so the synthesiser's modules and the render
# worker come as string constants of one classic script (synth_source.js),
# started from blob: and data: URLs, and the sound font also comes as a
# classic script (TimGM6mb.sf3.js) beside the file the served page fetches.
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
set(font_script ${CMAKE_CURRENT_BINARY_DIR}/TimGM6mb.sf3.js)
add_custom_command(OUTPUT ${font_script}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/player/bytes_script.py
          ${compressed_font} ${font_script} vortanPageSoundFont
  DEPENDS ${compressed_font} ${CMAKE_CURRENT_SOURCE_DIR}/player/bytes_script.py
  COMMENT "Writing the page's sound font as a script")
add_custom_target(vortan_site_player ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${synth_dir} ${font_dir}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/worker_source.py ${site}/synth_source.js
          kSynthLib=${player_modules}/spessasynth_lib/dist/index.js
          kSynthProcessor=${player_modules}/spessasynth_lib/dist/spessasynth_processor.min.js
          kSynthCore=${player_modules}/spessasynth_core/dist/index.js
          kSynthVorbis=${player_modules}/stb-vorbis/dist/index.js
          kRenderWorkerSource=${site}/wav_file.js,${site}/midi_events.js,${site}/synth_modules.js,${site}/render_worker.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_lib/LICENSE ${synth_dir}/LICENSE-spessasynth.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/spessasynth_core/LICENSE ${synth_dir}/LICENSE-spessasynth_core.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${player_modules}/stb-vorbis/LICENSE ${synth_dir}/LICENSE-stb-vorbis.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${compressed_font} ${font_dir}/TimGM6mb.sf3
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${font_script} ${font_dir}/TimGM6mb.sf3.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          /usr/share/doc/timgm6mb-soundfont/copyright ${font_dir}/copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          /usr/share/common-licenses/GPL-2 ${font_dir}/GPL-2.txt
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_CURRENT_SOURCE_DIR}/player/sound-font-README.txt ${font_dir}/README.txt
  DEPENDS vortan_site ${compressed_font} ${font_script}
  COMMENT "Adding the synthesiser and the sound font to ${site}")
