#pragma once

#include "inspect/capture_info.h"
#include "output/daw_midi_writer.h"

namespace vortan {

// What the MIDI file for DAWs marks in a song: a marker at each pattern
// start, named as the lead sheet's rehearsal marks are, and each chord of
// the chart at its eighth, named as the chart names it. A song without
// backing track has neither.
DawMarks DawMarksOf(const SongInfo& song, bool gmReset);

}  // namespace vortan
