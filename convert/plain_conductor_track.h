#pragma once

#include "capture/song_header.h"
#include "output/run_output.h"

namespace vortan {

// Hands output the conductor track (track 1) of a song without backing
// track: the song name, 4/4 and the song's tempo, all at time 0.
// A tempo of 0 beats per minute has no tempo event.
void WritePlainConductorTrack(const SongHeader& header, RunOutput& output);

}  // namespace vortan
