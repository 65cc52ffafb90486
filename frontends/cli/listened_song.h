#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontends/cli/cli_console.h"
#include "io/file_system.h"

namespace vortan {

// The sounding parts of a song, as --mute and the stems name them: the
// recorded tracks "track2" to "track5" (by MIDI track, as vort info shows
// them) and the accompaniment's "chord1", "chord2", "bass" and "drums"; in
// a MIDI file that vort did not make from a capture, its channels "ch1" to
// "ch16".
struct SongPart {
  std::string name;
  int channel = 0;  // MIDI channel, from 0
};

// Where a measure begins, to show while the song plays.
struct MeasureStart {
  int64_t tick = 0;
  int number = 1;
  std::string section;  // "" without a backing track
};

// A song to listen to: a Standard MIDI File, read as it is, or a song
// capture converted in memory (nothing written).
struct ListenedSong {
  std::string file;        // the file read
  std::string resultBase;  // its path without extension
  std::string midi;        // the Standard MIDI File's bytes
  std::vector<SongPart> parts;
  std::vector<MeasureStart> measures;  // empty for a MIDI file
};

// Whether file names a MIDI file (".MID" or ".MIDI" in any case) rather than
// a song capture.
bool IsMidiFileName(const std::string& file);

// Reads or converts file (a capture with or without its extension, its
// pattern libraries looked for as vort convert does). The conversion's
// warnings go to console. Throws VortanError with the reason when file is
// missing, is not a song capture or its conversion fails.
ListenedSong LoadListenedSong(const std::string& file,
                              const std::string& libraryDirectory,
                              CliConsole& console, FileSystem& fs);

}  // namespace vortan
