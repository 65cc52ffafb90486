#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "audio/midi_timeline.h"
#include "audio/play_settings.h"
#include "frontends/cli/listened_song.h"

namespace vortan {

// The options vort render and vort play share: how the song is to sound.
struct ListenOptions {
  std::string libraryDirectory;
  std::string soundFont;  // "" = the system's General MIDI sound font
  int tempoPercent = 100;
  int transpose = 0;
  std::vector<std::string> mutedParts;
};

void AddListenOptions(CLI::App& command, ListenOptions& options);
// The part of the help that explains the parts and the sound font.
extern const char kListenFooter[];

// A song's named parts, or, for a MIDI file, its channels that have notes
// ("ch1" ...). Either way "ch1" to "ch16" also name the channels.
std::vector<SongPart> PartsToName(const ListenedSong& song,
                                  const audio::MidiTimeline& timeline);

// A song ready to sound, with the settings it is to sound with.
struct SongToHear {
  ListenedSong song;
  audio::MidiTimeline timeline;
  std::vector<SongPart> parts;
  audio::PlaySettings settings;
};

// Reads or converts file, works out its settings and hands it to hear.
// When any of it fails, says why on console, naming the file as found.
// Returns what hear returns, else 1 (2 for an unknown part name).
int HearSong(const std::string& file, const ListenOptions& options,
             CliConsole& console, FileSystem& fs,
             const std::function<int(const SongToHear&)>& hear);

}  // namespace vortan
